/*
 * Converts between numbers and their text without accepting partial matches. ParseDecimal checks
 * the grammar by hand and lets strtod do only the conversion, while ParseNumber leaves both to
 * ParseExact and then narrows the result.
 */
#include "NumberText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace toolsupport {

std::string FormatNumber(float value) {
    // The shortest form of a float needs about 15 characters at most, as in "-1.1754944e-38", so
    // 32 always suffice and result.ec goes unread.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::optional<double> ParseDecimal(std::string_view text) {
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t mantissaDigits = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissaDigits += digits();
    }
    // Digits on either side of the point are enough: "5." and ".5" pass, "." and "+" do not.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    // strtod saturates where from_chars gives up; the tools never change the C locale, so the
    // decimal point is '.'.
    return std::strtod(std::string(text).c_str(), nullptr);
}

std::optional<float> ParseNumber(std::string_view text) {
    // from_chars takes a leading minus but not a plus.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    // Without the second test "+-5" would lose its plus and be read as -5.
    if (text.empty() || (plus && text.front() == '-'))
        return std::nullopt;
    const std::optional<float> value = ParseExact<float>(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

} // namespace toolsupport
