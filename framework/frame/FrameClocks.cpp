/*
 * Turns host times and bar phases into per-frame values. The classes carry state from call to
 * call: a second PhysicsClock advance at the same time answers 1/60, not the real step. The free
 * functions depend only on their arguments.
 */
#include "FrameClocks.h"

#include <algorithm>
#include <cmath>

namespace fx {

float PhysicsClock::Advance(double hostTime) {
    constexpr double Shortest = 1.0 / 240.0;
    constexpr double Longest = 1.0 / 15.0;
    if (!std::isfinite(hostTime)) {
        // Not a time: as if the host had sent none, and the next real time starts afresh.
        previousTime = -1.0;
        step = DefaultStep;
        return step;
    }
    if (previousTime < 0.0 || previousTime >= hostTime)
        step = DefaultStep;
    else
        step = static_cast<float>(std::clamp(hostTime - previousTime, Shortest, Longest));
    previousTime = hostTime;
    return step;
}

float BarCounter::Advance(float barPhase) {
    // From 0.98 to 0.03 counts a bar; from 0.6 to 0.4 does not.
    if (lastPhase - 0.5f > barPhase)
        bars += 1.0f;
    lastPhase = barPhase;
    return bars + barPhase;
}

float StabiliserBlendFloor(float edgeSmooth, float step) {
    return static_cast<float>(
        1.0 - std::pow(0.9 * static_cast<double>(edgeSmooth), 60.0 * static_cast<double>(step)));
}

// A decay of 0.9 keeps 0.9 per frame at 60 frames a second and 0.81 at 30.
float TrailRetention(float decay, float step) {
    return std::pow(std::clamp(decay, 0.0f, 0.999f), 60.0f * step);
}

float RevealThreshold(float motionSens) {
    return 0.14f - 0.11f * motionSens;
}

} // namespace fx
