/*
 * Maps the floats the host sends for option parameters to enum choices. Each function is
 * independent and gives every finite value a choice. The thresholds differ at the edge: exactly
 * 0.5 is Person for ReadScope but NoMotion for ReadMotionMode.
 */
#include "FrameworkOptions.h"

#include <algorithm>
#include <cmath>

namespace fx {

Scope ReadScope(float value) {
    return value >= 0.5f ? Scope::Person : Scope::FullFrame;
}

MotionMode ReadMotionMode(float value) {
    return value > 0.5f ? MotionMode::Motion : MotionMode::NoMotion;
}

RenderScaleChoice ReadRenderScaleChoice(float value) {
    if (value == 1.0f)
        return RenderScaleChoice::Full;
    if (value == 2.0f)
        return RenderScaleChoice::ThreeQuarters;
    if (value == 3.0f)
        return RenderScaleChoice::Half;
    return RenderScaleChoice::Auto;
}

MaterialChoice ReadMaterialChoice(float value) {
    using Kind = MaterialChoice::Kind;
    if (!std::isfinite(value))
        return {Kind::None};
    // Labels: "None", "Auto", then one per row.
    const long label = std::lround(value);
    if (label <= 0)
        return {Kind::None};
    if (label == 1)
        return {Kind::Auto};
    constexpr long LastRow = static_cast<long>(MaterialRow::Digital);
    // Label 2 is row 0, Fragment, and label 11 is row 9, Digital; the limit must follow if a row
    // is added after Digital.
    return {Kind::Row, static_cast<MaterialRow>(std::min(label - 2, LastRow))};
}

} // namespace fx
