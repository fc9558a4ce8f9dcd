// Numbers as a user types and reads them.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace toolsupport {

// The shortest text that reads back as the same float: 140, 0.92, 1e-05.
std::string FormatNumber(float value);

// The whole text as a finite decimal number (an optional sign, digits, a point, an exponent);
// empty for anything else, "inf" and "nan" included.
std::optional<float> ParseNumber(std::string_view text);

// The whole text as a decimal number (an optional sign, digits with an optional point, an
// optional exponent) in double precision. A number too large for a double is an infinity of its
// sign and one too small is 0, so that "1e999" is known as a number, only out of range. Empty for
// anything else, "inf", "nan" and hexadecimal included.
std::optional<double> ParseDecimal(std::string_view text);

// The whole text as one number of that type, as std::from_chars reads it (no leading '+' or
// space; no sign for unsigned types; "inf" and "nan" for floating types); empty when anything is
// left over or the value does not fit.
template <typename Number> std::optional<Number> ParseExact(std::string_view text) {
    Number value{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace toolsupport
