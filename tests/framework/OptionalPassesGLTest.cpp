// The history, pre and state passes through plugMain, shown by test effects whose probes write
// what the pipeline handed them (FrameworkTestPlugins.h): the sizes of their targets, the frames
// kept and when, the pre-pass's texels, and the state passes reading each other.
#include "FrameworkTestPlugins.h"
#include "ServiceProbeGLTest.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace frameworktest {
namespace {

using headless::Image;
using headless::Rgba8;

struct Pair {
    int first;
    int second;
};

bool operator==(Pair a, Pair b) {
    return a.first == b.first && a.second == b.second;
}

std::ostream& operator<<(std::ostream& stream, Pair pair) {
    return stream << pair.first << "x" << pair.second;
}

// Two numbers a probe wrote as byte pairs.
Pair BytePair(Rgba8 pixel) {
    return Pair{pixel.r + 256 * pixel.g, pixel.b + 256 * pixel.a};
}

Rgba8 Column(const Image& frame, int column) {
    return frame.Pixel(static_cast<uint32_t>(column), 0);
}

// The picture of frame number n: its number in red, so a kept frame says which it is.
Rgba8 Numbered(int n) {
    return Rgba8{static_cast<uint8_t>(10 * n), 100, 200, 255};
}

// The frames echoTex0..3 show, by number.
std::array<int, 4> KeptFrames(const Image& frame) {
    std::array<int, 4> kept{};
    for (int i = 0; i < 4; ++i)
        kept[i] = Column(frame, HistoryFirstFrame + i).r / 10;
    return kept;
}

std::array<int, 4> AgesInFrames(const Image& frame) {
    const Rgba8 ages = Column(frame, HistoryAge);
    return {ages.r, ages.g, ages.b, ages.a};
}

using OptionalPassesGLTest = ServiceProbeGLTest;

TEST_F(OptionalPassesGLTest, FirstFrameFillsEverySlotAtHalfTheOutputSize) {
    Open(HistoryProbeName);
    Host(16, 16);
    SetViewport(1920, 1080);
    headless::PluginSession& session = Instance();
    const Image frame = Frame(session, Numbered(3), 7.0);
    EXPECT_EQ(BytePair(Column(frame, HistorySize)), (Pair{960, 540}));
    EXPECT_EQ(KeptFrames(frame), (std::array<int, 4>{3, 3, 3, 3}));
    EXPECT_EQ(AgesInFrames(frame), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Column(frame, HistoryCount).r, HistoryProbeFrames);
}

TEST_F(OptionalPassesGLTest, HistoryKeepsAFrameOnceATenthOfASecondHasPassed) {
    Open(HistoryProbeName);
    Host(16, 16);
    headless::PluginSession& session = Instance();
    // At 60 frames per second a capture is due every sixth frame: 0, 6, 12.
    std::vector<std::array<int, 4>> kept;
    Image frame;
    for (int n = 0; n <= 12; ++n) {
        frame = Frame(session, Numbered(n), n / 60.0);
        kept.push_back(KeptFrames(frame));
        if (n == 11) {
            // Newest first; with two kept frames the older one fills the last two samplers.
            EXPECT_EQ(AgesInFrames(frame), (std::array<int, 4>{5, 11, 11, 11}));
        }
    }
    for (int n = 0; n <= 5; ++n)
        EXPECT_EQ(kept[n], (std::array<int, 4>{0, 0, 0, 0})) << "frame " << n;
    for (int n = 6; n <= 11; ++n)
        EXPECT_EQ(kept[n], (std::array<int, 4>{6, 0, 0, 0})) << "frame " << n;
    EXPECT_EQ(kept[12], (std::array<int, 4>{12, 6, 6, 6}));

    // Two seconds later every slot is refilled with the current picture.
    frame = Frame(session, Numbered(20), 12 / 60.0 + 2.0);
    EXPECT_EQ(KeptFrames(frame), (std::array<int, 4>{20, 20, 20, 20}));
    EXPECT_EQ(AgesInFrames(frame), (std::array<int, 4>{0, 0, 0, 0}));
    // Time going back refills as well.
    frame = Frame(session, Numbered(21), 1.0);
    EXPECT_EQ(KeptFrames(frame), (std::array<int, 4>{21, 21, 21, 21}));
}

TEST_F(OptionalPassesGLTest, DelayParameterSetsTheIntervalNeverBelowAFiftieth) {
    Open(DelayHistoryProbeName);
    Host(16, 16);
    headless::PluginSession& session = Instance();
    Set(session, "Delay", 0.0f);
    // A frame every hundredth of a second: a capture every second frame.
    std::vector<int> newest;
    for (int n = 0; n <= 6; ++n)
        newest.push_back(KeptFrames(Frame(session, Numbered(n), n / 100.0))[0]);
    EXPECT_EQ(newest, (std::vector<int>{0, 0, 2, 2, 4, 4, 6}));
    // Three kept frames: the last sampler repeats the oldest.
    const Image frame = Frame(session, Numbered(7), 7 / 100.0);
    EXPECT_EQ(KeptFrames(frame), (std::array<int, 4>{6, 4, 2, 2}));
    EXPECT_EQ(Column(frame, HistoryCount).r, DelayHistoryProbeFrames);

    Set(session, "Delay", 0.05f);
    std::vector<int> slower;
    for (int n = 8; n <= 13; ++n)
        slower.push_back(KeptFrames(Frame(session, Numbered(n), n / 100.0))[0]);
    EXPECT_EQ(slower, (std::vector<int>{6, 6, 6, 11, 11, 11}));
}

TEST_F(OptionalPassesGLTest, KeptFramesOfA4KOutputAreCappedAtFullHD) {
    Open(DelayHistoryProbeName);
    Host(16, 16);
    SetViewport(3840, 2160);
    headless::PluginSession& session = Instance();
    const Image frame = Frame(session, Numbered(1), 0.0);
    EXPECT_EQ(BytePair(Column(frame, HistorySize)), (Pair{1920, 1080}));
    EXPECT_EQ(KeptFrames(frame), (std::array<int, 4>{1, 1, 1, 1}));
}

TEST_F(OptionalPassesGLTest, PrePassIsScaledWithAtLeast720LinesAndCapped) {
    struct Case {
        const char* name;
        uint32_t viewportWidth;
        uint32_t viewportHeight;
        float renderScale; // the Render_Scale choice
        Pair size;
        Pair renderSize;
    };
    const std::vector<Case> cases = {
        {"full HD", 1920, 1080, 1.0f, {1280, 720}, {1920, 1080}},
        {"1024 x 768", 1024, 768, 1.0f, {960, 720}, {1024, 768}},
        {"720 lines", 1280, 720, 1.0f, {1280, 720}, {1280, 720}},
        {"4K", 3840, 2160, 1.0f, {1357, 763}, {3840, 2160}},
        // The render scale brings the output under 720 lines.
        {"full HD at 50%", 1920, 1080, 3.0f, {960, 540}, {960, 540}},
    };
    Open(PreProbeName);
    Host(16, 16);
    headless::PluginSession& session = Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host may change its viewport between frames without a resize.
        SetViewport(c.viewportWidth, c.viewportHeight);
        Set(session, "Render_Scale", c.renderScale);
        const Image frame = Frame(session, Numbered(1), 0.0);
        EXPECT_EQ(BytePair(Column(frame, PreSize)), c.size);
        // At a reduced render scale the blit stretches the probe's columns: only the first,
        // at the edge, is read unmixed.
        if (c.renderScale != 1.0f)
            continue;
        EXPECT_EQ(BytePair(Column(frame, PreResolution)), c.renderSize);
        EXPECT_EQ(BytePair(Column(frame, PreTexelInverse)), c.size);
        // 16-bit floats: 4097 and 65000 are not kept exactly; the texel is where it should be.
        EXPECT_EQ(Column(frame, PreFlags), (Rgba8{0, 0, 255, 255}));
    }
}

TEST_F(OptionalPassesGLTest, FixedPrePassHoldsExact32BitValues) {
    Open(FixedPreProbeName);
    Host(16, 16);
    SetViewport(1920, 1080);
    headless::PluginSession& session = Instance();
    const Image frame = Frame(session, Numbered(1), 0.0);
    EXPECT_EQ(BytePair(Column(frame, PreSize)), (Pair{64, 1}));
    EXPECT_EQ(BytePair(Column(frame, PreResolution)), (Pair{1920, 1080}));
    EXPECT_EQ(BytePair(Column(frame, PreTexelInverse)), (Pair{64, 1}));
    // 4097 kept exactly, 1e6 clamped to exactly 65000, each texel computed where it lies.
    EXPECT_EQ(Column(frame, PreFlags), (Rgba8{255, 255, 255, 255}));
}

// The state at the centre: passes times Step, the passes' numbers, 1 / stateDt as they saw it,
// and what the pre-pass left.
struct StateReading {
    int passes;
    int order;
    int stepInverse;
    int pre;
};

StateReading StateAt(const Image& frame) {
    const Rgba8 value = Column(frame, StateValue);
    return {value.r, value.g, value.b, value.a};
}

TEST_F(OptionalPassesGLTest, StatePassesReadEachOtherAndStepWithHostTime) {
    Open(StateProbeName);
    Host(16, 16);
    SetViewport(64, 36);
    headless::PluginSession& session = Instance();
    Set(session, "Step", 2.0f);

    Image frame = Frame(session, Numbered(0), 10.0);
    EXPECT_EQ(BytePair(Column(frame, StateSize)), (Pair{32, 18}));
    EXPECT_EQ(BytePair(Column(frame, StateTexelInverse)), (Pair{32, 18}));
    StateReading state = StateAt(frame);
    // Three passes from zero, numbered 0, 1, 2 in order: ((0 x 4 + 0) x 4 + 1) x 4 + 2.
    EXPECT_EQ(state.passes, 3 * 2);
    EXPECT_EQ(state.order, 6);
    // The first step of a fresh state is 1/60 s.
    EXPECT_EQ(state.stepInverse, 60);
    EXPECT_EQ(Column(frame, StateStepInverse).r, 60);
    EXPECT_EQ(state.pre, 7);

    // Time standing still is the shortest step, and the state goes on.
    frame = Frame(session, Numbered(1), 10.0);
    EXPECT_EQ(StateAt(frame).passes, 6 * 2);
    EXPECT_EQ(StateAt(frame).stepInverse, 240);
    EXPECT_EQ(Column(frame, StateStepInverse).r, 240);

    frame = Frame(session, Numbered(2), 10.0 + 1.0 / 30.0);
    EXPECT_EQ(StateAt(frame).passes, 9 * 2);
    EXPECT_EQ(StateAt(frame).stepInverse, 30);

    // A pause of more than a second clears the state to zero first.
    frame = Frame(session, Numbered(3), 11.5);
    state = StateAt(frame);
    EXPECT_EQ(state.passes, 3 * 2);
    EXPECT_EQ(state.order, 6);
    EXPECT_EQ(state.stepInverse, 60);
}

} // namespace
} // namespace frameworktest
