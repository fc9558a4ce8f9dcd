// Numbers as a user types and reads them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace toolsupport {

// The shortest text that reads back as the same float: 140, 0.92, 1e-05.
std::string FormatNumber(float value);

// The whole text as a finite decimal number (an optional sign, digits, a point, an exponent);
// empty for anything else, "inf" and "nan" included.
std::optional<float> ParseNumber(std::string_view text);

} // namespace toolsupport
