/*
 * Splits a typed time at its colons, checks that each part is plain digits, and folds the parts
 * from left to right into seconds.
 */
#include "TimeText.h"

#include "NumberText.h"

#include <cctype>
#include <cmath>
#include <vector>

namespace toolsupport {
namespace {

// Takes "5" and "5.25", but not "5.", ".5", "+5" or "1e3": a point needs digits on both sides.
bool IsUnsignedDecimal(std::string_view text) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    const auto digits = [](std::string_view part) {
        for (const char c : part)
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return false;
        return true;
    };
    return !whole.empty() && digits(whole) && digits(fraction) &&
           (point == std::string_view::npos || !fraction.empty());
}

} // namespace

std::optional<double> ParseTime(std::string_view text) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t colon = text.find(':', start);
        // Without a further colon the length is huge, and substr cuts it to the rest of the text.
        parts.push_back(text.substr(start, colon - start));
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    if (parts.size() > 3)
        return std::nullopt;
    double seconds = 0.0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        // Only the seconds may have a fraction.
        if (!IsUnsignedDecimal(parts[i]) || (!last && parts[i].find('.') != std::string_view::npos))
            return std::nullopt;
        const std::optional<double> value = ParseExact<double>(parts[i]);
        // The first part has no upper limit: "90:00" is 5400 seconds, while "1:60" is refused.
        if (!value || !std::isfinite(*value) || (i > 0 && *value >= 60.0))
            return std::nullopt;
        // "1:02:03.25" runs through 1 and 62 to 3723.25.
        seconds = seconds * 60.0 + *value;
    }
    return seconds;
}

} // namespace toolsupport
