// Sizes of the history, pre and state passes, when the history takes a frame and the state's
// time step: the arithmetic behind what the test effects show on the GPU.
#include "optional/OptionalPassRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using fx::Size;

void ExpectSize(Size actual, Size expected) {
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
}

TEST(OptionalPassRulesTest, KeptFramesAndStateAreAShareOfTheViewportCapped) {
    struct Case {
        const char* name;
        int width;
        int height;
        float scale;
        Size expected;
    };
    const std::vector<Case> cases = {
        {"half of full HD", 1920, 1080, 0.5f, {960, 540}},
        // 8294400 pixels are four times the cap: both sides halve.
        {"4K at full size", 3840, 2160, 1.0f, {1920, 1080}},
        // f = 1 / sqrt(12e6 / 2073600), each side truncated.
        {"over the cap, uneven", 4000, 3000, 1.0f, {1662, 1247}},
        // 1024.5 goes up.
        {"halves away from zero", 1366, 768, 0.75f, {1025, 576}},
        {"never below 8", 10, 6, 0.5f, {8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSize(fx::ViewportShareSize(c.width, c.height, c.scale), c.expected);
    }
}

TEST(OptionalPassRulesTest, PreKeeps720LinesOnTallOutputsAndFullSizeOnSmallOnes) {
    struct Case {
        const char* name;
        int viewportHeight;
        float renderScale;
        Size renderSize;
        fx::PreSizing sizing;
        Size expected;
    };
    const fx::PreSizing halfScale;
    const std::vector<Case> cases = {
        // 540 lines are raised to 720: s = 720 / 1080 on both axes.
        {"full HD", 1080, 1.0f, {1920, 1080}, halfScale, {1280, 720}},
        {"1024 x 768", 768, 1.0f, {1024, 768}, halfScale, {960, 720}},
        {"720 lines get full size", 720, 1.0f, {1280, 720}, halfScale, {1280, 720}},
        // 1920 x 1080 before the cap of 1036800 pixels, f = 0.7071 after it, truncated.
        {"4K", 2160, 1.0f, {3840, 2160}, halfScale, {1357, 763}},
        // Render_Scale 50% brings the output under 720 lines: full render size.
        {"full HD at half render scale", 1080, 0.5f, {960, 540}, halfScale, {960, 540}},
        // A budget below 4096 pixels counts as 4096.
        {"tiny budget", 720, 1.0f, {1280, 720}, {0.5f, 100.0, 0, 0}, {85, 48}},
        {"fixed size", 2160, 1.0f, {3840, 2160}, {0.5f, 1036800.0, 64, 1}, {64, 1}},
        // A fixed width with no height still gets one row rather than no target at all.
        {"fixed width without height", 1080, 1.0f, {1920, 1080}, {0.5f, 1036800.0, 64, 0}, {64, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectSize(fx::PreSize(c.viewportHeight, c.renderScale, c.renderSize, c.sizing),
                   c.expected);
    }
}

TEST(OptionalPassRulesTest, HistoryCapturesOncePerIntervalAndRefillsAfterABreak) {
    using fx::HistoryCapture;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double hostTime;
        double lastCapture;
        bool fresh;
        float interval;
        HistoryCapture expected;
    };
    const std::vector<Case> cases = {
        {"nothing captured yet", 5.0, -1.0, false, 0.1f, HistoryCapture::Refill},
        {"slots just made", 5.0, 4.99, true, 0.1f, HistoryCapture::Refill},
        {"five frames at 60 fps", 5.0 / 60.0, 0.0, false, 0.1f, HistoryCapture::None},
        // 0.1 s in double is less than 0.1f: compared in double this frame would be missed.
        {"six frames at 60 fps", 6.0 / 60.0, 0.0, false, 0.1f, HistoryCapture::One},
        {"twelve frames after six", 12.0 / 60.0, 6.0 / 60.0, false, 0.1f, HistoryCapture::One},
        {"same time again", 3.0, 3.0, false, 0.1f, HistoryCapture::None},
        {"a pause of exactly 1.5 s", 4.5, 3.0, false, 0.1f, HistoryCapture::One},
        {"a pause of 2 s", 5.0, 3.0, false, 0.1f, HistoryCapture::Refill},
        {"time going back", 2.0, 3.0, false, 0.1f, HistoryCapture::Refill},
        {"a time that is not a number", nan, 3.0, false, 0.1f, HistoryCapture::Refill},
        {"after a time that was not a number", 3.0, nan, false, 0.1f, HistoryCapture::Refill},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fx::DecideHistoryCapture(c.hostTime, c.lastCapture, c.fresh, c.interval),
                  c.expected);
    }
}

TEST(OptionalPassRulesTest, DelayIsTheIntervalButNeverBelowOneFiftiethOfASecond) {
    const float configured = 0.1f;
    EXPECT_EQ(fx::HistoryInterval(0.0f, configured), 0.02f);
    EXPECT_EQ(fx::HistoryInterval(0.02f, configured), 0.02f);
    EXPECT_EQ(fx::HistoryInterval(-1.0f, configured), 0.02f);
    EXPECT_EQ(fx::HistoryInterval(0.5f, configured), 0.5f);
    EXPECT_EQ(fx::HistoryInterval(std::numeric_limits<float>::quiet_NaN(), configured), configured);
}

TEST(OptionalPassRulesTest, StateStepsWithHostTimeAndResetsAfterAPause) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double hostTime;
        double lastTime;
        bool fresh;
        bool reset;
        float dt;
    };
    const std::vector<Case> cases = {
        {"targets just made", 2.0, 1.99, true, true, 1.0f / 60.0f},
        {"first step", 2.0, -1.0, false, true, 1.0f / 60.0f},
        // Standing still is the shortest step, not a reset.
        {"time standing still", 2.0, 2.0, false, false, static_cast<float>(1.0 / 240.0)},
        {"a millisecond", 2.001, 2.0, false, false, static_cast<float>(1.0 / 240.0)},
        {"a fiftieth", 2.02, 2.0, false, false, static_cast<float>(2.02 - 2.0)},
        {"half a second", 2.5, 2.0, false, false, static_cast<float>(1.0 / 15.0)},
        {"exactly one second", 3.0, 2.0, false, false, static_cast<float>(1.0 / 15.0)},
        {"over one second", 3.2, 2.0, false, true, 1.0f / 60.0f},
        {"time going back", 1.0, 2.0, false, true, 1.0f / 60.0f},
        {"a time that is not a number", nan, 2.0, false, true, 1.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fx::StateStep step = fx::DecideStateStep(c.hostTime, c.lastTime, c.fresh);
        EXPECT_EQ(step.reset, c.reset);
        EXPECT_EQ(step.dt, c.dt);
    }
}

} // namespace
