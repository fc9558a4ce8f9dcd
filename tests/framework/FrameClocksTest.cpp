// The framework's time: the physics step from the host's clock, bars counted from the bar phase,
// and the per-frame rates of the stabilisers and trails.
#include "frame/FrameClocks.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();

struct ClockCase {
    const char* name;
    std::vector<double> hostTimes;
    std::vector<float> steps;
};

std::ostream& operator<<(std::ostream& out, const ClockCase& c) {
    return out << c.name;
}

class PhysicsClockStepTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(PhysicsClockStepTest, StepPerHostTime) {
    const ClockCase& c = GetParam();
    fx::PhysicsClock clock;
    EXPECT_FLOAT_EQ(clock.Step(), 1.0f / 60.0f);
    for (size_t frame = 0; frame < c.hostTimes.size(); ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_FLOAT_EQ(clock.Advance(c.hostTimes[frame]), c.steps[frame]);
        EXPECT_FLOAT_EQ(clock.Step(), c.steps[frame]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    HostTimes, PhysicsClockStepTest,
    ::testing::Values(
        ClockCase{"FirstFrame", {12.5}, {1.0f / 60.0f}},
        ClockCase{"ThirtyFramesPerSecond", {1.0, 1.0 + 1.0 / 30.0}, {1.0f / 60.0f, 1.0f / 30.0f}},
        ClockCase{"StuckTime", {2.0, 2.0, 2.0}, {1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f}},
        ClockCase{"MillisecondStepsAreRaised", {2.0, 2.001}, {1.0f / 60.0f, 1.0f / 240.0f}},
        ClockCase{"HalfSecondStepsAreCut", {2.0, 2.5}, {1.0f / 60.0f, 1.0f / 15.0f}},
        // A host that loops its clock: the default step, then on from the new time.
        ClockCase{"BackwardsTime", {2.0, 1.0, 1.02}, {1.0f / 60.0f, 1.0f / 60.0f, 0.02f}},
        ClockCase{"TimeStartingAtZero", {0.0, 0.02}, {1.0f / 60.0f, 0.02f}},
        // Not a time: taken as none, and the next real time starts afresh.
        ClockCase{"NotANumber",
                  {2.0, NaN, 2.02, 2.04},
                  {1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f, 0.02f}},
        ClockCase{"Infinite", {2.0, Infinity, 2.02}, {1.0f / 60.0f, 1.0f / 60.0f, 1.0f / 60.0f}}),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

// New field targets: the next step counts as the first.
TEST(PhysicsClockTest, RestartMakesTheNextStepTheFirst) {
    fx::PhysicsClock clock;
    clock.Advance(1.0);
    clock.Advance(1.02);
    clock.Restart();
    EXPECT_FLOAT_EQ(clock.Advance(1.04), 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(clock.Advance(1.06), 0.02f);
}

struct BarCase {
    const char* name;
    std::vector<float> phases;
    // beatClock after each effect pass.
    std::vector<float> clocks;
};

std::ostream& operator<<(std::ostream& out, const BarCase& c) {
    return out << c.name;
}

class BarCounterPhaseTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(BarCounterPhaseTest, CountsABarWhenThePhaseFallsByMoreThanAHalf) {
    const BarCase& c = GetParam();
    fx::BarCounter bars;
    for (size_t pass = 0; pass < c.phases.size(); ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_FLOAT_EQ(bars.Advance(c.phases[pass]), c.clocks[pass]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Phases, BarCounterPhaseTest,
    ::testing::Values(
        BarCase{"NewBar", {0.9f, 0.1f}, {0.9f, 1.1f}},
        BarCase{"SmallFallIsNoBar", {0.6f, 0.2f}, {0.6f, 0.2f}},
        BarCase{"RisingPhase", {0.1f, 0.4f, 0.8f}, {0.1f, 0.4f, 0.8f}},
        BarCase{"SeveralBars", {0.9f, 0.1f, 0.8f, 0.05f, 0.5f}, {0.9f, 1.1f, 1.8f, 2.05f, 2.5f}}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

// The pre and state passes run before the effect pass and must not count the bar themselves.
TEST(BarCounterTest, PeekDoesNotCount) {
    fx::BarCounter bars;
    bars.Advance(0.9f);
    EXPECT_FLOAT_EQ(bars.Peek(0.1f), 0.1f);
    EXPECT_FLOAT_EQ(bars.Advance(0.1f), 1.1f);
    EXPECT_FLOAT_EQ(bars.Peek(0.2f), 1.2f);
}

struct RateCase {
    const char* name;
    float (*rate)(float, float);
    float parameter;
    float step;
    float expected;
};

std::ostream& operator<<(std::ostream& out, const RateCase& c) {
    return out << c.name;
}

class FrameRateTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(FrameRateTest, SameRetentionPerSixtiethOfASecond) {
    const RateCase& c = GetParam();
    EXPECT_NEAR(c.rate(c.parameter, c.step), c.expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FrameRateTest,
    ::testing::Values(
        // Edge_Smooth 0.8 keeps 0.72 per 1/60 s.
        RateCase{"BlendFloorAtSixty", fx::StabiliserBlendFloor, 0.8f, 1.0f / 60.0f, 0.28f},
        RateCase{"BlendFloorAtThirty", fx::StabiliserBlendFloor, 0.8f, 1.0f / 30.0f, 0.4816f},
        RateCase{"BlendFloorWithoutSmoothing", fx::StabiliserBlendFloor, 0.0f, 1.0f / 60.0f, 1.0f},
        RateCase{"BlendFloorAtFullSmoothing", fx::StabiliserBlendFloor, 1.0f, 1.0f / 60.0f, 0.1f},
        RateCase{"TrailAtThirty", fx::TrailRetention, 0.92f, 1.0f / 30.0f, 0.8464f},
        RateCase{"TrailAtTheTopOfItsRange", fx::TrailRetention, 0.99f, 1.0f / 60.0f, 0.99f},
        // Never a trail that stays for ever, nor one that grows.
        RateCase{"TrailHeldBelowOne", fx::TrailRetention, 1.5f, 1.0f / 60.0f, 0.999f},
        RateCase{"TrailHeldAboveZero", fx::TrailRetention, -0.2f, 1.0f / 60.0f, 0.0f}),
    [](const ::testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

TEST(RevealThresholdTest, FollowsTheSensitivity) {
    EXPECT_NEAR(fx::RevealThreshold(0.0f), 0.14f, 1e-6);
    EXPECT_NEAR(fx::RevealThreshold(0.6f), 0.074f, 1e-6);
    EXPECT_NEAR(fx::RevealThreshold(1.0f), 0.03f, 1e-6);
}

} // namespace
