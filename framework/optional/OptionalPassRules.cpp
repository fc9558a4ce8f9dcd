/*
 * Decides sizes and timing for the optional passes from plain numbers, without touching any
 * graphics state. The size functions scale first and then pass the result through CapPixels. The
 * two Decide functions compare the host time with the last one the caller kept, and choose between
 * carrying on and starting over; storing the new time is the caller's part.
 */
#include "OptionalPassRules.h"

#include "frame/FrameClocks.h"

#include <algorithm>
#include <cmath>

namespace fx {

namespace {

constexpr int SmallestSide = 8;
constexpr double PreBudgetFloor = 4096.0;
constexpr float PreKeepsLines = 720.0f;
constexpr double HistoryPause = 1.5;
constexpr float ShortestDelay = 0.02f;
constexpr double StatePause = 1.0;

int ScaledSide(int side, float scale) {
    return std::max(SmallestSide, static_cast<int>(std::lround(static_cast<float>(side) * scale)));
}

} // namespace

Size CapPixels(Size size, double budget) {
    const double ratio =
        static_cast<double>(size.width) * static_cast<double>(size.height) / budget;
    if (!(ratio > 1.0))
        return size;
    // The square root shares the reduction between both sides: 3840 x 2160 on a budget of 2073600
    // has ratio 4 and becomes 1920 x 1080.
    const double factor = 1.0 / std::sqrt(ratio);
    return Size{std::max(SmallestSide, static_cast<int>(size.width * factor)),
                std::max(SmallestSide, static_cast<int>(size.height * factor))};
}

Size ViewportShareSize(int viewportWidth, int viewportHeight, float scale) {
    return CapPixels(Size{ScaledSide(viewportWidth, scale), ScaledSide(viewportHeight, scale)},
                     HistoryStatePixelBudget);
}

Size PreSize(int viewportHeight, float renderScale, Size renderSize, const PreSizing& sizing) {
    // A fixed size skips the scale, the lower limit of 8 and the budget.
    if (sizing.fixedWidth > 0)
        return Size{sizing.fixedWidth, std::max(1, sizing.fixedHeight)};
    const float height = static_cast<float>(renderSize.height);
    float scale = sizing.scale;
    // At 1920 x 1080 and scale 0.5, 540 lines are too few, so the scale rises to 2/3 and gives
    // 1280 x 720. At 3840 x 2160 the scale stays, and the default budget then cuts 1920 x 1080 to
    // 1357 x 763. An output of exactly 720 lines takes the other branch.
    if (std::lround(static_cast<float>(viewportHeight) * renderScale) > PreKeepsLines) {
        if (height * scale < PreKeepsLines)
            scale = PreKeepsLines / height;
    } else if (height * scale < height) {
        scale = 1.0f;
    }
    const Size size{std::max(SmallestSide, static_cast<int>(std::lround(
                                               scale * static_cast<float>(renderSize.width)))),
                    std::max(SmallestSide, static_cast<int>(std::lround(height * scale)))};
    return CapPixels(size, std::max(PreBudgetFloor, sizing.pixelBudget));
}

HistoryCapture DecideHistoryCapture(double hostTime, double lastCapture, bool fresh,
                                    float intervalSeconds) {
    // A time that is not a number counts as no capture yet, so the history cannot stall on it.
    if (!(lastCapture >= 0.0) || !std::isfinite(hostTime))
        return HistoryCapture::Refill;
    const double elapsed = hostTime - lastCapture;
    // Fresh slots hold no picture yet, so they are refilled even when the interval has not passed.
    if (elapsed < 0.0 || fresh || elapsed > HistoryPause)
        return HistoryCapture::Refill;
    // Compared in single precision, the interval's own: 0.1 s after the last capture at 1/60 s
    // per frame is the sixth frame, not the seventh.
    return static_cast<float>(elapsed) >= intervalSeconds ? HistoryCapture::One
                                                          : HistoryCapture::None;
}

float HistoryInterval(float delaySeconds, float configured) {
    // Tested by itself, because a NaN fails the comparison below and would be returned as the
    // interval.
    if (std::isnan(delaySeconds))
        return configured;
    return delaySeconds <= ShortestDelay ? ShortestDelay : delaySeconds;
}

StateStep DecideStateStep(double hostTime, double lastTime, bool fresh) {
    constexpr double Shortest = 1.0 / 240.0;
    constexpr double Longest = 1.0 / 15.0;
    if (fresh || !(lastTime >= 0.0) || !std::isfinite(hostTime))
        return StateStep{true, DefaultStep};
    const double elapsed = hostTime - lastTime;
    if (elapsed < 0.0 || elapsed > StatePause)
        return StateStep{true, DefaultStep};
    // An elapsed time of 0 gives 1/240 and 0.5 s gives 1/15, both keeping the memory; 1.2 s has
    // already reset it above. PhysicsClock differs here, answering 1/60 for a repeated time.
    return StateStep{false, static_cast<float>(std::clamp(elapsed, Shortest, Longest))};
}

} // namespace fx
