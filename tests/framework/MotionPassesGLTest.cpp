// Where the picture moves, as the framework's own passes see it: the motion field on the field
// targets (written by the mask pass) and the reveal history at the stabilised picture's size,
// each fed hand-made pictures and previous states.
#include "FieldPassGLTest.h"
#include "LibraryFieldReference.h"
#include "TexelGrid.h"
#include "fields/MaskFieldPasses.h"
#include "fields/MotionPasses.h"
#include "frame/FrameClocks.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <vector>

namespace {

using frameworktest::FieldPassGLTest;
using frameworktest::LargestDifference;
using frameworktest::ReadTexelGrid;
using frameworktest::Texel;
using frameworktest::TexelGrid;
using frameworktest::WriteTexelGrid;

// Field targets hold 16-bit floats: 11 significant bits keep values up to 1 within 4.9e-4.
constexpr double HalfFloat = 1e-3;
// Reveal targets hold 8 bits a channel.
constexpr double EightBit = 1.0 / 255.0;

constexpr int FieldSize = 16;

Texel Grey(float luma) {
    return {luma, luma, luma, 1.0f};
}

class MotionFieldGLTest : public FieldPassGLTest {
protected:
    void SetUp() override {
        FieldPassGLTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(fields.Ensure(FieldSize, FieldSize, true, false),
                  fx::FieldTargets::Outcome::Remade);
    }

    // One frame of an even grey picture, in the lower-left quarter of a texture whose rest is
    // white (a host may pad its textures): the motion field afterwards.
    TexelGrid Run(float luma, float sensitivity, float retention) {
        const ffglex::OffscreenTarget& picture = Picture(
            TexelGrid::FromFunction(4 * FieldSize, 4 * FieldSize, [luma](double u, double v) {
                return u < 0.5 && v < 0.5 ? Grey(luma) : Grey(1.0f);
            }));
        const fx::MotionStep motion{sensitivity, retention};
        fx::RunMaskPass(Passes(), programs, fields, {picture.ColourTexture(), 0.5f, 0.5f},
                        fx::MaskFromAlpha, 0.12f, &motion);
        return ReadTexelGrid(fields.motionField.Newest());
    }
};

struct LumaChange {
    const char* name;
    float sensitivity;
    float change;
    float motion;
};

std::ostream& operator<<(std::ostream& out, const LumaChange& c) {
    return out << c.name;
}

class MotionThresholdGLTest : public MotionFieldGLTest,
                              public ::testing::WithParamInterface<LumaChange> {};

// The brightness a frame ago was 0.5 and no trail is left: the trail is this frame's motion.
TEST_P(MotionThresholdGLTest, MotionFollowsTheChangeOfBrightness) {
    const LumaChange& c = GetParam();
    frameworktest::SkipWarmup(fields.motionField.cursor);
    WriteTexelGrid(TexelGrid::Filled(FieldSize, FieldSize, {0.0f, 0.0f, 0.5f, 1.0f}),
                   fields.motionField.Newest());

    const TexelGrid motion = Run(0.5f + c.change, c.sensitivity, 0.92f);

    const Texel expected = {c.motion, c.motion, 0.5f + c.change, 1.0f};
    EXPECT_LE(LargestDifference(motion, TexelGrid::Filled(FieldSize, FieldSize, expected)),
              HalfFloat);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MotionThresholdGLTest,
    ::testing::Values(
        // Motion_Sens 0.6: motion starts at a change of 0.0632 and is full at 0.178.
        LumaChange{"BelowTheThreshold", 0.6f, 0.05f, 0.0f},
        LumaChange{"AtTheThreshold", 0.6f, 0.0632f, 0.0f},
        LumaChange{"HalfWayThroughTheBand", 0.6f, 0.12f,
                   static_cast<float>(frameworktest::glsl::Smoothstep(0.0632, 0.178, 0.12))},
        LumaChange{"FullAtTheTopOfTheBand", 0.6f, 0.178f, 1.0f},
        LumaChange{"DarkeningMovesAsMuch", 0.6f, -0.178f, 1.0f},
        // Motion_Sens 1: from 0.012 to 0.05.
        LumaChange{"MostSensitiveIsFullAtAFifth", 1.0f, 0.05f, 1.0f},
        // Motion_Sens 0: from 0.14 to 0.37.
        LumaChange{"LeastSensitiveIgnoresATenth", 0.0f, 0.1f, 0.0f}),
    [](const ::testing::TestParamInfo<LumaChange>& info) { return std::string(info.param.name); });

// A still picture: no motion, and the old trail fades by the retention while it spreads half-way
// into its four direct neighbours.
TEST_F(MotionFieldGLTest, StillPictureOnlyFadesAndSpreadsTheTrail) {
    frameworktest::SkipWarmup(fields.motionField.cursor);
    TexelGrid previous = TexelGrid::Filled(FieldSize, FieldSize, {0.0f, 0.0f, 0.5f, 1.0f});
    previous.At(8, 8)[0] = 1.0f;
    WriteTexelGrid(previous, fields.motionField.Newest());
    // Motion_Decay 0.92 at 30 frames per second.
    const float retention = fx::TrailRetention(0.92f, 1.0f / 30.0f);

    const TexelGrid motion = Run(0.5f, 0.6f, retention);

    TexelGrid expected = TexelGrid::Filled(FieldSize, FieldSize, {0.0f, 0.0f, 0.5f, 1.0f});
    expected.At(8, 8)[0] = 0.5f * 0.8464f;
    for (const auto& [x, y] : std::vector<std::array<int, 2>>{{7, 8}, {9, 8}, {8, 7}, {8, 9}})
        expected.At(x, y)[0] = 0.125f * 0.8464f;
    EXPECT_LE(LargestDifference(motion, expected), HalfFloat);
}

// New motion targets hold brightness 0, so a first picture differs from "before" everywhere: two
// cold frames keep that, and a change made while cold, from reading as motion.
TEST_F(MotionFieldGLTest, TwoColdFramesAfterTheTargetsAreMade) {
    const std::array<float, 3> lumas = {0.8f, 0.2f, 0.8f};
    const std::array<float, 3> motions = {0.0f, 0.0f, 1.0f};
    for (size_t frame = 0; frame < lumas.size(); ++frame) {
        SCOPED_TRACE(frame);
        const int newest = fields.motionField.cursor.Newest();
        const TexelGrid motion = Run(lumas[frame], 0.6f, 0.92f);
        EXPECT_EQ(fields.motionField.cursor.Newest(), 1 - newest);
        const Texel expected = {motions[frame], motions[frame], lumas[frame], 1.0f};
        EXPECT_LE(LargestDifference(motion, TexelGrid::Filled(FieldSize, FieldSize, expected)),
                  HalfFloat);
    }
}

constexpr int RevealSize = 12;
// The texel the tests watch, and its 3 x 3 block in the order the cases change them.
constexpr int Centre = 6;
constexpr std::array<std::array<int, 2>, 9> Block = {
    {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}}};

constexpr float Byte(int value) {
    return static_cast<float>(value) / 255.0f;
}

// Grey 128/255, opaque: every change below is a whole number of 8-bit steps, so the targets hold
// it exactly.
constexpr Texel Before = {Byte(128), Byte(128), Byte(128), 1.0f};

class MotionRevealGLTest : public FieldPassGLTest {
protected:
    void SetUp() override {
        FieldPassGLTest::SetUp();
        if (HasFatalFailure())
            return;
        stabilised = &Pair(RevealSize, RevealSize, GL_RGBA8);
        reveal = &Pair(RevealSize, RevealSize, GL_RGBA8);
    }

    // The stabiliser's newest picture is now and the other one before; the reveal history
    // afterwards.
    TexelGrid Run(const TexelGrid& before, const TexelGrid& now, float retention) {
        WriteTexelGrid(before, stabilised->Next());
        WriteTexelGrid(now, stabilised->Newest());
        fx::RunMotionReveal(Passes(), programs, *stabilised, *reveal, fx::RevealThreshold(0.6f),
                            retention);
        return ReadTexelGrid(reveal->Newest());
    }

    // A still picture but for the first count texels of the centre's block.
    TexelGrid Changed(int count, const Texel& changed) {
        TexelGrid now = TexelGrid::Filled(RevealSize, RevealSize, Before);
        for (int i = 0; i < count; ++i)
            now.At(Centre + Block[i][0], Centre + Block[i][1]) = changed;
        return now;
    }

    fx::TargetPair* stabilised = nullptr;
    fx::TargetPair* reveal = nullptr;
};

struct RevealCase {
    const char* name;
    int changedTexels;
    Texel changed;
    float motion;
};

std::ostream& operator<<(std::ostream& out, const RevealCase& c) {
    return out << c.name;
}

class RevealCountGLTest : public MotionRevealGLTest,
                          public ::testing::WithParamInterface<RevealCase> {};

// Motion_Sens 0.6: a texel counts when it changed by 0.074 or more; the centre moves with three
// changed texels of nine and fully with five.
TEST_P(RevealCountGLTest, CentreMovesWithEnoughChangedNeighbours) {
    const RevealCase& c = GetParam();
    frameworktest::SkipWarmup(stabilised->cursor);
    frameworktest::SkipWarmup(reveal->cursor);

    const TexelGrid history = Run(TexelGrid::Filled(RevealSize, RevealSize, Before),
                                  Changed(c.changedTexels, c.changed), 0.92f);

    const Texel& centre = history.At(Centre, Centre);
    EXPECT_NEAR(centre[0], c.motion, EightBit);
    EXPECT_NEAR(centre[1], c.motion, EightBit);
}

const Texel Brighter = {Byte(228), Byte(228), Byte(228), 1.0f};

INSTANTIATE_TEST_SUITE_P(
    Counts, RevealCountGLTest,
    ::testing::Values(
        RevealCase{"OneOfNine", 1, Brighter, 0.0f}, RevealCase{"ThreeOfNine", 3, Brighter, 0.104f},
        RevealCase{"FourOfNine", 4, Brighter, 0.648f}, RevealCase{"FiveOfNine", 5, Brighter, 1.0f},
        RevealCase{"NineOfNine", 9, Brighter, 1.0f},
        // 19/255 = 0.0745 counts, 18/255 = 0.0706 does not.
        RevealCase{"LumaChangeAtTheThreshold", 5, {Byte(147), Byte(147), Byte(147), 1.0f}, 1.0f},
        RevealCase{"LumaChangeBelowTheThreshold", 5, {Byte(146), Byte(146), Byte(146), 1.0f}, 0.0f},
        // The colour stays, the alpha falls by 26/255: 0.8 x 0.102 = 0.082 counts.
        RevealCase{
            "AlphaOnlyChangeOfATenth", 5, {Byte(128), Byte(128), Byte(128), Byte(229)}, 1.0f},
        // An alpha change of 23/255 = 0.090 would count as a luma change; 0.8 x 0.090 does not.
        RevealCase{
            "AlphaChangeWeighsFourFifths", 5, {Byte(128), Byte(128), Byte(128), Byte(232)}, 0.0f}),
    [](const ::testing::TestParamInfo<RevealCase>& info) { return std::string(info.param.name); });

struct RevealWarmup {
    const char* name;
    bool stabiliserWarm;
    bool revealWarm;
    float motion;
};

std::ostream& operator<<(std::ostream& out, const RevealWarmup& c) {
    return out << c.name;
}

class RevealWarmupGLTest : public MotionRevealGLTest,
                           public ::testing::WithParamInterface<RevealWarmup> {};

// The stabiliser's own first frames compare pictures that are not two real frames apart: the
// reveal stays cold while either pass warms up.
TEST_P(RevealWarmupGLTest, ColdWhileEitherPairWarmsUp) {
    const RevealWarmup& c = GetParam();
    if (c.stabiliserWarm)
        frameworktest::SkipWarmup(stabilised->cursor);
    if (c.revealWarm)
        frameworktest::SkipWarmup(reveal->cursor);
    const int newest = reveal->cursor.Newest();

    const TexelGrid history =
        Run(TexelGrid::Filled(RevealSize, RevealSize, Before), Changed(9, Brighter), 0.92f);

    EXPECT_NEAR(history.At(Centre, Centre)[1], c.motion, EightBit);
    EXPECT_EQ(reveal->cursor.Newest(), 1 - newest);
}

INSTANTIATE_TEST_SUITE_P(Pairs, RevealWarmupGLTest,
                         ::testing::Values(RevealWarmup{"BothWarm", true, true, 1.0f},
                                           RevealWarmup{"StabiliserWarmingUp", false, true, 0.0f},
                                           RevealWarmup{"RevealWarmingUp", true, false, 0.0f}),
                         [](const ::testing::TestParamInfo<RevealWarmup>& info) {
                             return std::string(info.param.name);
                         });

// A still picture: the history keeps half of itself and takes an eighth from each texel two
// steps away, all faded by the retention.
TEST_F(MotionRevealGLTest, StillPictureOnlyFadesAndSpreadsTheHistory) {
    frameworktest::SkipWarmup(stabilised->cursor);
    frameworktest::SkipWarmup(reveal->cursor);
    TexelGrid history = TexelGrid::Filled(RevealSize, RevealSize, {0.0f, 0.0f, 0.0f, 1.0f});
    history.At(Centre, Centre)[0] = 1.0f;
    WriteTexelGrid(history, reveal->Newest());
    const TexelGrid still = TexelGrid::Filled(RevealSize, RevealSize, Before);

    const TexelGrid faded = Run(still, still, 0.92f);

    TexelGrid expected = TexelGrid::Filled(RevealSize, RevealSize, {0.0f, 0.0f, 0.0f, 1.0f});
    expected.At(Centre, Centre)[0] = 0.5f * 0.92f;
    for (const auto& [x, y] : std::vector<std::array<int, 2>>{{Centre - 2, Centre},
                                                              {Centre + 2, Centre},
                                                              {Centre, Centre - 2},
                                                              {Centre, Centre + 2}})
        expected.At(x, y)[0] = 0.125f * 0.92f;
    EXPECT_LE(LargestDifference(faded, expected), EightBit);
}

} // namespace
