/*
 * Picks the number of decimals for showing a parameter's value from its type and the width of its
 * range, and builds the matching printf format.
 */
#include "ValueDigits.h"

#include <cmath>

namespace ffglplay {
namespace {

constexpr int mostDigits = 4;
constexpr float wholeRangeSpan = 100.0f;
constexpr float stepsTold = 50.0f;

bool IsWhole(float value) {
    return std::nearbyint(value) == value;
}

} // namespace

int ValueDigits(const toolsupport::ParameterInfo& parameter) {
    if (parameter.type == FF_TYPE_INTEGER)
        return 0;
    const float span = std::fabs(parameter.high - parameter.low);
    if (span >= wholeRangeSpan && IsWhole(parameter.low) && IsWhole(parameter.high))
        return 0;
    // A span of 1 gives 10 steps at one decimal and 100 at two, so two are used; a span of 0 ends
    // at four.
    int digits = 1;
    while (digits < mostDigits && span * std::pow(10.0f, static_cast<float>(digits)) < stepsTold)
        ++digits;
    return digits;
}

std::string ValueFormat(const toolsupport::ParameterInfo& parameter) {
    return "%." + std::to_string(ValueDigits(parameter)) + "f";
}

} // namespace ffglplay
