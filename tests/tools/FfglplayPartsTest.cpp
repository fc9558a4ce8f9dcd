// The player's arithmetic, without a window: where the output goes, the digits a value is shown
// with, the hitch meter and the tapped tempo.
#include "FrameStatistics.h"
#include "OutputView.h"
#include "TempoClock.h"
#include "ValueDigits.h"

#include <gtest/gtest.h>

namespace ffglplay {
namespace {

TEST(FitAspectTest, FillsOneSideAndCentresTheOther) {
    struct Case {
        uint32_t windowWidth, windowHeight, pictureWidth, pictureHeight;
        ViewRectangle expected;
    };
    const Case cases[] = {
        {96, 72, 96, 72, {0, 0, 96, 72}},       // same size: one pixel per pixel
        {960, 540, 640, 360, {0, 0, 960, 540}}, // same aspect, larger
        {640, 360, 128, 96, {80, 0, 480, 360}}, // 4:3 in 16:9: bars left and right
        {160, 120, 96, 64, {0, 6, 160, 107}},   // 3:2 in 4:3: the odd row of bar goes on top
        {100, 100, 1, 1000, {49, 0, 1, 100}},   // never narrower than a pixel
    };
    for (const Case& test : cases) {
        const ViewRectangle fitted =
            FitAspect(test.windowWidth, test.windowHeight, test.pictureWidth, test.pictureHeight);
        SCOPED_TRACE(std::to_string(test.windowWidth) + "x" + std::to_string(test.windowHeight));
        EXPECT_EQ(fitted.x, test.expected.x);
        EXPECT_EQ(fitted.y, test.expected.y);
        EXPECT_EQ(fitted.width, test.expected.width);
        EXPECT_EQ(fitted.height, test.expected.height);
    }
    // A minimised window has no room.
    EXPECT_EQ(FitAspect(0, 0, 640, 360).width, 0u);
    // Beside a panel: centred in the part left.
    const ViewRectangle beside = FitAspect(ViewRectangle{380, 0, 420, 450}, 9, 16);
    EXPECT_EQ(beside.x, 380 + (420 - 253) / 2);
    EXPECT_EQ(beside.width, 253u);
    EXPECT_EQ(beside.height, 450u);
}

TEST(ValueDigitsTest, ShowsAsManyDecimalsAsTheRangeNeeds) {
    struct Case {
        uint32_t type;
        float low, high;
        int digits;
    };
    const Case cases[] = {
        {FF_TYPE_STANDARD, 30.0f, 400.0f, 0}, // Lines: 140, not 140.000
        {FF_TYPE_STANDARD, 0.0f, 180.0f, 0},
        {FF_TYPE_STANDARD, 0.5f, 200.5f, 1}, // wide, but the ends need a decimal
        {FF_TYPE_STANDARD, 0.0f, 60.0f, 1},
        {FF_TYPE_STANDARD, 0.0f, 1.0f, 2},
        {FF_TYPE_STANDARD, 0.0f, 0.99f, 2},
        {FF_TYPE_STANDARD, 0.0f, 0.1f, 3},
        {FF_TYPE_STANDARD, 0.0f, 1e-6f, 4}, // never more than four
        {FF_TYPE_STANDARD, 5.0f, 5.0f, 4},  // an empty range
        {FF_TYPE_INTEGER, 0.0f, 10.0f, 0},
    };
    for (const Case& test : cases) {
        toolsupport::ParameterInfo parameter;
        parameter.type = test.type;
        parameter.low = test.low;
        parameter.high = test.high;
        SCOPED_TRACE(std::to_string(test.low) + " .. " + std::to_string(test.high));
        EXPECT_EQ(ValueDigits(parameter), test.digits);
    }
}

TEST(FrameStatisticsTest, HitchMeterKeepsTheLongestFrameSinceTheLastChange) {
    FrameStatistics statistics;
    statistics.AddFrame(0.1, 16.0);
    statistics.AddFrame(0.2, 80.0);
    statistics.AddFrame(0.3, 17.0);
    EXPECT_EQ(statistics.LongestSinceChange(), 80.0);
    statistics.MarkChange();
    statistics.AddFrame(0.4, 20.0);
    EXPECT_EQ(statistics.LongestSinceChange(), 20.0);
    EXPECT_EQ(statistics.LastMilliseconds(), 20.0);
}

TEST(FrameStatisticsTest, RateCountsTheLastSecondAndTheGraphTheLastSeconds) {
    FrameStatistics statistics;
    // 30 frames a second for ten seconds.
    for (int frame = 1; frame <= 300; ++frame)
        statistics.AddFrame(frame / 30.0, 1000.0 / 30.0);
    EXPECT_NEAR(statistics.FramesPerSecond(), 30.0, 1.0);
    EXPECT_NEAR(static_cast<double>(statistics.Graph().size()),
                FrameStatistics::graphSeconds * 30.0, 1.0);
}

TEST(TempoClockTest, TapsSetTheTempoAndStartTheBar) {
    TempoClock tempo;
    // Half a second apart: 120 beats a minute, then a pause starts a new series at 100.
    for (const double tap : {10.0, 10.5, 11.0, 11.5})
        tempo.Tap(tap);
    EXPECT_FLOAT_EQ(tempo.BeatsPerMinute(), 120.0f);
    EXPECT_FLOAT_EQ(tempo.At(11.5).barPhase, 0.0f);
    // Two beats of four: half a bar.
    EXPECT_FLOAT_EQ(tempo.At(12.5).barPhase, 0.5f);
    for (const double tap : {20.0, 20.6, 21.2})
        tempo.Tap(tap);
    EXPECT_NEAR(tempo.BeatsPerMinute(), 100.0f, 1e-3f);
    // One tap alone keeps the tempo.
    tempo.Tap(30.0);
    EXPECT_NEAR(tempo.BeatsPerMinute(), 100.0f, 1e-3f);
}

TEST(TempoClockTest, TempoStaysWithinWhatHostsSend) {
    TempoClock tempo;
    tempo.SetBeatsPerMinute(5000.0f);
    EXPECT_EQ(tempo.BeatsPerMinute(), TempoClock::highest);
    tempo.SetBeatsPerMinute(-3.0f);
    EXPECT_EQ(tempo.BeatsPerMinute(), TempoClock::lowest);
    // Before the bar's start the phase still runs from 0 to 1.
    const float phase = tempo.At(-1.0).barPhase;
    EXPECT_GE(phase, 0.0f);
    EXPECT_LT(phase, 1.0f);
}

} // namespace
} // namespace ffglplay
