// The input stabiliser run by the framework's own pass on its 8-bit pair of targets: coverage
// smoothed over time, colour from the newest frame that has enough of it.
#include "FieldPassGLTest.h"
#include "TexelGrid.h"
#include "fields/InputStabiliser.h"
#include "frame/FrameClocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

using frameworktest::FieldPassGLTest;
using frameworktest::LargestDifference;
using frameworktest::ReadTexelGrid;
using frameworktest::Texel;
using frameworktest::TexelGrid;
using frameworktest::WriteTexelGrid;

constexpr int Size = 8;
// The stabiliser's targets hold 8 bits a channel: the previous picture written into one and the
// result each round to the nearest 1/255.
constexpr double EightBit = 2.0 / 255.0;

// Edge_Smooth 0.8 at 60 frames per second.
const float Floor = fx::StabiliserBlendFloor(0.8f, 1.0f / 60.0f);

class InputStabiliserGLTest : public FieldPassGLTest {
protected:
    fx::TargetPair& Stabilised() {
        if (stabilised == nullptr)
            stabilised = &Pair(Size, Size, GL_RGBA8);
        return *stabilised;
    }

    // One frame of the input: the stabilised picture afterwards.
    TexelGrid Run(const Texel& input, float floor = Floor) {
        const ffglex::OffscreenTarget& picture = Picture(TexelGrid::Filled(Size, Size, input));
        fx::RunInputStabiliser(Passes(), programs, Stabilised(), picture.ColourTexture(), floor);
        return ReadTexelGrid(Stabilised().Newest());
    }

private:
    fx::TargetPair* stabilised = nullptr;
};

struct InputStep {
    const char* name;
    float floor;
    // Premultiplied, the stabiliser's own last output.
    Texel previous;
    Texel input;
    Texel expected;
};

std::ostream& operator<<(std::ostream& out, const InputStep& step) {
    return out << step.name;
}

class InputStepGLTest : public InputStabiliserGLTest,
                        public ::testing::WithParamInterface<InputStep> {};

TEST_P(InputStepGLTest, OneWarmFrame) {
    const InputStep& step = GetParam();
    frameworktest::SkipWarmup(Stabilised().cursor);
    WriteTexelGrid(TexelGrid::Filled(Size, Size, step.previous), Stabilised().Newest());

    EXPECT_LE(LargestDifference(Run(step.input, step.floor),
                                TexelGrid::Filled(Size, Size, step.expected)),
              EightBit);
}

constexpr float Byte(int value) {
    return static_cast<float>(value) / 255.0f;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, InputStepGLTest,
    ::testing::Values(
        // A jump in alpha of 0.45 or more is taken at once, down or up.
        InputStep{"AlphaDropToNothingFollowsAtOnce",
                  Floor,
                  {0.8f, 0.4f, 0.2f, 1.0f},
                  {0.0f, 0.0f, 0.0f, 0.0f},
                  {0.0f, 0.0f, 0.0f, 0.0f}},
        // Even with next to no floor (Edge_Smooth 1 at 240 frames per second: 0.026); 38/255 to
        // 0.6 is a jump of 0.451.
        InputStep{"AlphaRiseOfNearlyAHalfFollowsAtOnce",
                  fx::StabiliserBlendFloor(1.0f, 1.0f / 240.0f),
                  {Byte(19), Byte(19), Byte(19), Byte(38)},
                  {0.3f, 0.3f, 0.3f, 0.6f},
                  {0.3f, 0.3f, 0.3f, 0.6f}},
        InputStep{"AlphaRiseFromNothingFollowsAtOnce",
                  Floor,
                  {0.0f, 0.0f, 0.0f, 0.0f},
                  {0.6f, 0.3f, 0.0f, 0.6f},
                  {0.6f, 0.3f, 0.0f, 0.6f}},
        // 0.5 + 0.28 x 0.1 of coverage, grey 0.5 straight.
        InputStep{"SmallAlphaRiseIsLowPassed",
                  Floor,
                  {0.25f, 0.25f, 0.25f, 0.5f},
                  {0.3f, 0.3f, 0.3f, 0.6f},
                  {0.264f, 0.264f, 0.264f, 0.528f}},
        // Red turns green while the alpha falls from 1 to 0.9: green under 1 - 0.28 x 0.1.
        InputStep{"ColourComesFromTheNewestFrame",
                  Floor,
                  {1.0f, 0.0f, 0.0f, 1.0f},
                  {0.0f, 0.9f, 0.0f, 0.9f},
                  {0.0f, 0.972f, 0.0f, 0.972f}},
        // An input of alpha 0.01 has too little colour to trust: the last orange (1, 0.5, 0)
        // stays while the coverage fades from 26/255 towards 0.01.
        InputStep{"ColourKeptWhileTheInputHasTooLittle",
                  Floor,
                  {Byte(26), Byte(13), 0.0f, Byte(26)},
                  {0.01f, 0.01f, 0.01f, 0.01f},
                  {0.0762f, 0.0381f, 0.0f, 0.0762f}},
        InputStep{"NothingVisibleAnywhereIsBlack",
                  Floor,
                  {0.0f, 0.0f, 0.0f, 0.0f},
                  {0.5f, 0.5f, 0.5f, 0.0f},
                  {0.0f, 0.0f, 0.0f, 0.0f}}),
    [](const ::testing::TestParamInfo<InputStep>& info) { return std::string(info.param.name); });

// Two cold frames pass the input through whatever the previous target holds; the third blends.
// Every frame writes the other target of the pair, which becomes the newest.
TEST_F(InputStabiliserGLTest, RunsColdForTwoFramesAndFlipsEveryFrame) {
    const Texel rise = {0.35f, 0.35f, 0.35f, 0.7f};
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        WriteTexelGrid(TexelGrid::Filled(Size, Size, {1.0f, 0.0f, 0.0f, 1.0f}),
                       Stabilised().Newest());
        const int newest = Stabilised().cursor.Newest();
        EXPECT_LE(LargestDifference(Run(rise), TexelGrid::Filled(Size, Size, rise)), EightBit);
        EXPECT_EQ(Stabilised().cursor.Newest(), 1 - newest);
    }
    WriteTexelGrid(TexelGrid::Filled(Size, Size, {0.3f, 0.3f, 0.3f, 0.6f}), Stabilised().Newest());
    EXPECT_LE(LargestDifference(Run(rise),
                                TexelGrid::Filled(Size, Size, {0.314f, 0.314f, 0.314f, 0.628f})),
              EightBit);
}

// Keyed edges flicker: coverage jumping between 0.5 and 0.6 every frame comes out as a swing of
// about 0.016 around the middle.
TEST_F(InputStabiliserGLTest, FlickeringCoverageIsLowPassed) {
    frameworktest::SkipWarmup(Stabilised().cursor);
    WriteTexelGrid(TexelGrid::Filled(Size, Size, {0.25f, 0.25f, 0.25f, 0.5f}),
                   Stabilised().Newest());
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int frame = 0; frame < 16; ++frame) {
        const float alpha = frame % 2 == 0 ? 0.6f : 0.5f;
        const TexelGrid stabilised = Run({0.5f * alpha, 0.5f * alpha, 0.5f * alpha, alpha});
        if (frame < 12)
            continue;
        for (const Texel& texel : stabilised.texels) {
            lowest = std::min(lowest, texel[3]);
            highest = std::max(highest, texel[3]);
        }
    }
    EXPECT_GT(lowest, 0.52f);
    EXPECT_LT(highest, 0.58f);
    EXPECT_LT(highest - lowest, 0.03f);
}

} // namespace
