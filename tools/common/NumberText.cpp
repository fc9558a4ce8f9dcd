#include "NumberText.h"

#include <array>
#include <charconv>
#include <cmath>

namespace toolsupport {

std::string FormatNumber(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

std::optional<float> ParseNumber(std::string_view text) {
    // from_chars takes a leading minus but not a plus.
    const bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    if (text.empty() || (plus && text.front() == '-'))
        return std::nullopt;
    const std::optional<float> value = ParseExact<float>(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

} // namespace toolsupport
