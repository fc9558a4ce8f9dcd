// The arithmetic of the history, pre and state passes: their sizes, when the history takes a
// frame, and the state's time step. Pure, shared by the pipeline and its tests.
#pragma once

#include "PrePassDefaults.h"
#include "frame/FrameGeometry.h"

namespace fx {

// Kept frames and state never exceed 1920 x 1080 worth of pixels.
inline constexpr double HistoryStatePixelBudget = 2073600.0;

// A size over budget pixels scaled down evenly (each side truncated), no side below 8.
Size CapPixels(Size size, double budget);

// Kept frames and the state: scale x the host's viewport, no side below 8, capped.
Size ViewportShareSize(int viewportWidth, int viewportHeight, float scale);

struct PreSizing {
    float scale = DefaultPreScale;
    double pixelBudget = DefaultPrePixelBudget;
    // A positive width fixes the size.
    int fixedWidth = 0;
    int fixedHeight = 0;
};

// scale x the render size, but never fewer than 720 lines on outputs taller than that, and full
// size on outputs of 720 lines or fewer; capped at the budget (never below 4096 pixels).
Size PreSize(int viewportHeight, float renderScale, Size renderSize, const PreSizing& sizing);

enum class HistoryCapture {
    None,
    // Into the next slot.
    One,
    // Every slot from the current picture, after a resize, a pause or time going back.
    Refill,
};

// lastCapture is negative when nothing was captured yet; fresh means the slots were just made.
HistoryCapture DecideHistoryCapture(double hostTime, double lastCapture, bool fresh,
                                    float intervalSeconds);

// The effect's Delay value as the interval: never below 0.02 s; one that is not a number leaves
// the configured interval.
float HistoryInterval(float delaySeconds, float configured);

struct StateStep {
    // The memory starts again from zero.
    bool reset;
    float dt;
};

// lastTime is negative before the first step. Time standing still is a short step, not a reset;
// a pause of more than a second or time going back resets.
StateStep DecideStateStep(double hostTime, double lastTime, bool fresh);

} // namespace fx
