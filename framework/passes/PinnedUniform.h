// A program variant's text: the full text with a uniform pinned to a constant, so that the
// compiler folds every test of it and leaves out the blocks it switches off.
#pragma once

#include <string>
#include <string_view>

namespace fx {

// Puts "#define name value" right after the declaration "uniform type name;", which the define
// would otherwise rewrite. Without that declaration the text is left as it is: the full program.
std::string PinUniform(std::string text, std::string_view type, std::string_view name,
                       std::string_view value);

} // namespace fx
