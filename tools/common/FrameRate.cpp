/*
 * Turns a rate typed as a whole number, a decimal or a fraction into a numerator and denominator
 * without going through floating point. Both forms meet in one last range check, so a FrameRate
 * from Parse never has a zero on either side, and its division in either direction is defined.
 */
#include "FrameRate.h"

#include "NumberText.h"

namespace toolsupport {

std::optional<FrameRate> FrameRate::Parse(std::string_view text) {
    constexpr uint64_t limit = 1'000'000'000;
    uint64_t numerator = 0;
    uint64_t denominator = 1;
    if (const size_t slash = text.find('/'); slash != std::string_view::npos) {
        const auto top = ParseExact<uint64_t>(text.substr(0, slash));
        const auto bottom = ParseExact<uint64_t>(text.substr(slash + 1));
        if (!top || !bottom)
            return std::nullopt;
        numerator = *top;
        denominator = *bottom;
    } else {
        // A decimal rate becomes a fraction over a power of ten: 29.97 is 2997/100.
        const size_t point = text.find('.');
        const std::string_view whole = text.substr(0, point);
        const std::string_view fraction =
            point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
        // "30." is refused for its missing digits, while ".5" is accepted with a whole part of 0.
        if (fraction.size() > 6 || (point != std::string_view::npos && fraction.empty()))
            return std::nullopt;
        const auto wholePart = ParseExact<uint64_t>(whole.empty() ? "0" : whole);
        const auto fractionPart =
            fraction.empty() ? std::optional<uint64_t>(0) : ParseExact<uint64_t>(fraction);
        if (!wholePart || !fractionPart || *wholePart > limit)
            return std::nullopt;
        for (size_t i = 0; i < fraction.size(); ++i)
            denominator *= 10;
        // 23.976 gives 23 * 1000 + 976, or 23976/1000. With at most six decimals and a whole part
        // up to limit, this stays near 10^15 and cannot overflow 64 bits.
        numerator = *wholePart * denominator + *fractionPart;
    }
    if (numerator == 0 || denominator == 0 || numerator > limit * 1'000'000 ||
        denominator > limit * 1'000'000)
        return std::nullopt;
    return FrameRate(numerator, denominator);
}

std::string FrameRate::Text() const {
    // The fraction is not reduced: a rate given as "60/2" comes back as "60/2".
    return std::to_string(numerator) + "/" + std::to_string(denominator);
}

} // namespace toolsupport
