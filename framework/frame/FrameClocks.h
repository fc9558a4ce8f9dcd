// The framework's sense of time: the physics step taken from the host's clock, the bar counter
// behind beatClock, and the per-frame rates that keep smoothing and trails the same at any frame
// rate (each is defined per 1/60 s).
#pragma once

namespace fx {

inline constexpr float DefaultStep = 1.0f / 60.0f;

// The step between two host times, clamped to 1/240 .. 1/15 s. A host that sends no time, the
// same time twice, a time going backwards or a time that is not a number gets 1/60.
class PhysicsClock {
public:
    // Takes the host time of this frame and answers the new step.
    float Advance(double hostTime);
    // The next frame counts as the first.
    void Restart() { previousTime = -1.0; }
    // The step of the last Advance: the previous frame's step until this frame advances.
    float Step() const { return step; }

private:
    double previousTime = -1.0;
    float step = DefaultStep;
};

// Whole bars counted from the host's bar phase: a bar ends when the phase falls by more than 0.5
// from one effect pass to the next.
class BarCounter {
public:
    // Counts and answers bars + phase.
    float Advance(float barPhase);
    // bars + phase without counting, for passes that run before the effect pass.
    float Peek(float barPhase) const { return bars + barPhase; }

private:
    float bars = 0.0f;
    float lastPhase = 0.0f;
};

// Least share of the new value a stabiliser takes per frame: 1 - (0.9 x edgeSmooth)^(60 x step).
// Small changes keep 0.9 x edgeSmooth of the old value per 1/60 s.
float StabiliserBlendFloor(float edgeSmooth, float step);

// Share of a motion trail kept per frame: clamp(decay, 0, 0.999)^(60 x step).
float TrailRetention(float decay, float step);

// Luma change that counts as motion for the reveal history.
float RevealThreshold(float motionSens);

} // namespace fx
