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
    if (!std::isfinite(value))
        return MaterialChoice::None;
    const long choice = std::lround(value);
    if (choice <= 0)
        return MaterialChoice::None;
    return static_cast<MaterialChoice>(
        std::min<long>(choice, static_cast<long>(MaterialChoice::Digital)));
}

} // namespace fx
