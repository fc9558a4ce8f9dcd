#include "FrameGeometry.h"

#include <algorithm>
#include <cmath>

namespace fx {

namespace {

constexpr double AutoPixelBudget = 8294400.0;
constexpr double AutoKeepsFullBelow = 0.92;
constexpr int SmallestRenderSide = 16;
constexpr int SmallestFieldHeight = 16;
// Outputs taller than about 8.5 : 1 share this field height: an unbounded one could not be made
// at all for a thin output (480 x 30720 for 1 x 64), and the fields' cost would grow with it.
constexpr double TallestFieldHeight = 4096.0;

float AutoScale(int width, int height) {
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    if (pixels <= 0.0)
        return 1.0f;
    // The square root turns a pixel ratio into a factor per side: 7680 x 4320 is four times the
    // budget and gives 0.5, while 4096 x 2160 gives about 0.97 and stays at full size.
    const double root = std::sqrt(AutoPixelBudget / pixels);
    return root < AutoKeepsFullBelow ? static_cast<float>(root) : 1.0f;
}

} // namespace

int FieldHeight(uint32_t viewportWidth, uint32_t viewportHeight) {
    const double width = std::max<uint32_t>(1, viewportWidth);
    const double height = std::max<uint32_t>(1, viewportHeight);
    // 1920 x 1080 gives 270. The upper limit comes before the rounding, so the conversion to int
    // stays in range.
    const double fieldHeight = std::min(FieldWidth * height / width, TallestFieldHeight);
    return std::max(SmallestFieldHeight, static_cast<int>(std::lround(fieldHeight)));
}

float RenderScale(RenderScaleChoice choice, int viewportWidth, int viewportHeight) {
    switch (choice) {
    case RenderScaleChoice::Full:
        return 1.0f;
    case RenderScaleChoice::ThreeQuarters:
        return 0.75f;
    case RenderScaleChoice::Half:
        return 0.5f;
    case RenderScaleChoice::Auto:
        break;
    }
    return AutoScale(viewportWidth, viewportHeight);
}

Size RenderSize(int viewportWidth, int viewportHeight, float renderScale) {
    const auto side = [renderScale](int length) {
        return std::max(SmallestRenderSide,
                        static_cast<int>(std::lround(static_cast<float>(length) * renderScale)));
    };
    return Size{side(viewportWidth), side(viewportHeight)};
}

} // namespace fx
