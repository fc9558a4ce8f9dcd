// Where shader compile and link failures are told: the debugger channel and standard output
// (hosts rarely show their log callback, and a developer running the host sees one of these).
#pragma once

#include <string_view>

namespace ffglex {

inline constexpr std::string_view VertexShaderErrorPrefix = "Vertex Shader error: ";
inline constexpr std::string_view GeometryShaderErrorPrefix = "Geometry Shader error: ";
// Link failures carry this prefix too.
inline constexpr std::string_view FragmentShaderErrorPrefix = "Fragment Shader error: ";

// Writes prefix and message (without its trailing line breaks) as one line to both channels and
// flushes standard output.
void LogShaderError(std::string_view prefix, std::string_view message);

} // namespace ffglex
