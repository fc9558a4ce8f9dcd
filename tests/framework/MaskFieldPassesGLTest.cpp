// The mask field made by the framework's own passes from hand-made pictures and fields: coverage
// and brightness of the mask pass, the two blurs, and the stabiliser against keying flicker.
#include "FieldPassGLTest.h"
#include "LibraryFieldReference.h"
#include "TexelGrid.h"
#include "fields/MaskFieldPasses.h"
#include "frame/FrameClocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>

namespace {

using frameworktest::FieldPassGLTest;
using frameworktest::LargestDifference;
using frameworktest::ReadTexelGrid;
using frameworktest::Texel;
using frameworktest::TexelGrid;
using frameworktest::WriteTexelGrid;

// Field targets hold 16-bit floats: 11 significant bits keep values up to 1 within 4.9e-4.
constexpr double HalfFloat = 1e-3;

class MaskFieldGLTest : public FieldPassGLTest {};

struct MaskCase {
    const char* name;
    // Premultiplied, the same all over the picture.
    Texel picture;
    fx::MaskMode maskMode;
    float lumaKey;
    float coverage;
    // Luma of the premultiplied colour.
    float brightness;
};

std::ostream& operator<<(std::ostream& out, const MaskCase& c) {
    return out << c.name;
}

class MaskPassGLTest : public FieldPassGLTest, public ::testing::WithParamInterface<MaskCase> {};

// Over an even picture the blurs repeat the coverage: every channel but a is the coverage.
TEST_P(MaskPassGLTest, CoverageBlursAndBrightnessOfAnEvenPicture) {
    const MaskCase& c = GetParam();
    ASSERT_EQ(fields.Ensure(8, 8, false, false), fx::FieldTargets::Outcome::Remade);
    const ffglex::OffscreenTarget& picture = Picture(TexelGrid::Filled(16, 16, c.picture));

    fx::RunMaskPass(Passes(), programs, fields, {picture.ColourTexture(), 1.0f, 1.0f}, c.maskMode,
                    c.lumaKey, nullptr);
    fx::RunMaskBlurAndStabiliser(Passes(), programs, fields, 1.0f, true);

    const TexelGrid expected =
        TexelGrid::Filled(8, 8, {c.coverage, c.coverage, c.coverage, c.brightness});
    EXPECT_LE(LargestDifference(ReadTexelGrid(fields.maskField.Newest()), expected), HalfFloat);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, MaskPassGLTest,
    ::testing::Values(
        MaskCase{"WholeFrameCoversAColouredPicture",
                 {0.2f, 0.1f, 0.05f, 0.5f},
                 fx::MaskWholeFrame,
                 0.12f,
                 1.0f,
                 0.1242f},
        MaskCase{"WholeFrameCoversATransparentPicture",
                 {0.0f, 0.0f, 0.0f, 0.0f},
                 fx::MaskWholeFrame,
                 0.12f,
                 1.0f,
                 0.0f},
        MaskCase{
            "AlphaIsTheCoverage", {0.3f, 0.3f, 0.3f, 0.6f}, fx::MaskFromAlpha, 0.12f, 0.6f, 0.3f},
        MaskCase{"AlphaOfATransparentPictureIsNothing",
                 {0.0f, 0.0f, 0.0f, 0.0f},
                 fx::MaskFromAlpha,
                 0.12f,
                 0.0f,
                 0.0f},
        MaskCase{"LumaKeyShutAtTheBottomOfItsBand",
                 {0.08f, 0.08f, 0.08f, 1.0f},
                 fx::MaskFromLumaKey,
                 0.12f,
                 0.0f,
                 0.08f},
        // Straight luma 0.12 under alpha 0.5.
        MaskCase{"LumaKeyHalfOpenAtTheKey",
                 {0.06f, 0.06f, 0.06f, 0.5f},
                 fx::MaskFromLumaKey,
                 0.12f,
                 0.5f,
                 0.06f},
        MaskCase{"LumaKeyOpenAtTheTopOfItsBand",
                 {0.16f, 0.16f, 0.16f, 1.0f},
                 fx::MaskFromLumaKey,
                 0.12f,
                 1.0f,
                 0.16f},
        // Premultiplied luma 0.04 is straight 0.16: the key compares the straight colour.
        MaskCase{"LumaKeyComparesTheStraightColour",
                 {0.04f, 0.04f, 0.04f, 0.25f},
                 fx::MaskFromLumaKey,
                 0.12f,
                 1.0f,
                 0.04f},
        // Pure red: luma 0.299 x 0.4 = 0.1196, smoothstep 0.4925.
        MaskCase{"LumaKeyWeighsTheChannels",
                 {0.4f, 0.0f, 0.0f, 1.0f},
                 fx::MaskFromLumaKey,
                 0.12f,
                 0.4925f,
                 0.1196f},
        MaskCase{"LumaKeyShutsATransparentTexelWhateverItsColour",
                 {1.0f, 1.0f, 1.0f, 0.0f},
                 fx::MaskFromLumaKey,
                 0.12f,
                 0.0f,
                 0.0f},
        // A key at 0 would pass black half-way; a transparent texel stays shut all the same.
        MaskCase{"LumaKeyAtZeroShutsATransparentTexel",
                 {0.0f, 0.0f, 0.0f, 0.0f},
                 fx::MaskFromLumaKey,
                 0.0f,
                 0.0f,
                 0.0f}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

// A host texture larger than its picture: only the picture's part (maxUV) reaches the field,
// however much the area beyond differs.
TEST_F(MaskFieldGLTest, ReadsOnlyThePicturesPartOfTheTexture) {
    ASSERT_EQ(fields.Ensure(8, 8, false, false), fx::FieldTargets::Outcome::Remade);
    const TexelGrid texture = TexelGrid::FromFunction(32, 32, [](double u, double v) {
        return u < 0.5 && v < 0.5 ? Texel{0.5f, 0.5f, 0.5f, 1.0f} : Texel{1.0f, 0.0f, 0.0f, 0.0f};
    });
    const ffglex::OffscreenTarget& picture = Picture(texture);

    fx::RunMaskPass(Passes(), programs, fields, {picture.ColourTexture(), 0.5f, 0.5f},
                    fx::MaskFromAlpha, 0.12f, nullptr);

    EXPECT_LE(LargestDifference(ReadTexelGrid(fields.mask),
                                TexelGrid::Filled(8, 8, {1.0f, 0.0f, 0.0f, 0.5f}),
                                {true, false, false, true}),
              HalfFloat);
}

struct UnevenCase {
    const char* name;
    fx::MaskMode maskMode;
};

std::ostream& operator<<(std::ostream& out, const UnevenCase& c) {
    return out << c.name;
}

class UnevenPictureGLTest : public FieldPassGLTest,
                            public ::testing::WithParamInterface<UnevenCase> {};

// A picture of 20 x 14 texels in a 24 x 20 texture whose colour, luma and alpha all vary: each
// field texel is the average of the mask function and of the premultiplied luma at its four
// sub-samples, each read bilinearly where it falls in the picture.
TEST_P(UnevenPictureGLTest, AveragesFourSubSamplesOfThePicture) {
    const fx::MaskMode maskMode = GetParam().maskMode;
    constexpr int FieldWidth = 8;
    constexpr int FieldHeight = 6;
    ASSERT_EQ(fields.Ensure(FieldWidth, FieldHeight, false, false),
              fx::FieldTargets::Outcome::Remade);
    const TexelGrid texture = TexelGrid::FromFunction(24, 20, [](double u, double v) {
        const double alpha = 0.3 + 0.7 * v;
        const double luma = 0.3 * u + 0.05 * std::sin(40.0 * v);
        return Texel{static_cast<float>(luma * alpha * 1.2), static_cast<float>(luma * alpha),
                     static_cast<float>(luma * alpha * 0.5), static_cast<float>(alpha)};
    });
    const frameworktest::Vec2d maxUV = {20.0 / 24.0, 14.0 / 20.0};
    const ffglex::OffscreenTarget& picture = Picture(texture);

    fx::RunMaskPass(
        Passes(), programs, fields,
        {picture.ColourTexture(), static_cast<float>(maxUV[0]), static_cast<float>(maxUV[1])},
        maskMode, 0.12f, nullptr);

    const frameworktest::MaskSettings person{1.0, static_cast<double>(maskMode), 0.12};
    TexelGrid expected = TexelGrid::Filled(FieldWidth, FieldHeight, {});
    for (int y = 0; y < FieldHeight; ++y) {
        for (int x = 0; x < FieldWidth; ++x) {
            double mask = 0.0;
            double brightness = 0.0;
            for (const auto& [dx, dy] : std::array<std::array<double, 2>, 4>{
                     {{-0.25, -0.25}, {0.25, -0.25}, {-0.25, 0.25}, {0.25, 0.25}}}) {
                const frameworktest::Vec2d p = {(x + 0.5 + dx) / FieldWidth,
                                                (y + 0.5 + dy) / FieldHeight};
                mask += frameworktest::MaskAt(texture, maxUV, person, p);
                const frameworktest::Sample4 c = frameworktest::SrcPM(texture, maxUV, p);
                brightness += frameworktest::Luma(frameworktest::Unpremultiplied(c)) * c[3];
            }
            expected.At(x, y) = {static_cast<float>(mask / 4.0), 0.0f, 0.0f,
                                 static_cast<float>(brightness / 4.0)};
        }
    }
    EXPECT_LE(LargestDifference(ReadTexelGrid(fields.mask), expected), HalfFloat);
}

INSTANTIATE_TEST_SUITE_P(Modes, UnevenPictureGLTest,
                         ::testing::Values(UnevenCase{"Alpha", fx::MaskFromAlpha},
                                           UnevenCase{"LumaKey", fx::MaskFromLumaKey}),
                         [](const ::testing::TestParamInfo<UnevenCase>& info) {
                             return std::string(info.param.name);
                         });

// Gaussian weights of a blur over taps -reach..reach, normalised.
double BlurWeight(int tap, int reach, double variance) {
    double sum = 0.0;
    for (int i = -reach; i <= reach; ++i)
        sum += std::exp(-i * i / variance);
    return std::abs(tap) <= reach ? std::exp(-tap * tap / variance) / sum : 0.0;
}

// What a blur along one axis of `size` texels gives at `at` from a single lit texel at `lit`:
// taps `spacing` texels apart, those beyond the edge reading the edge texel.
double BlurOfLitTexel(int at, int lit, int size, int spacing, int reach, double variance) {
    double sum = 0.0;
    for (int i = -reach; i <= reach; ++i)
        if (std::clamp(at + i * spacing, 0, size - 1) == lit)
            sum += BlurWeight(i, reach, variance);
    return sum;
}

// The small blur: taps one texel apart, sigma 2.
double SmallBlur(int at, int lit, int size) {
    return BlurOfLitTexel(at, lit, size, 1, 4, 8.0);
}

// The large blur: taps three texels apart, sigma 4 taps; texels between the taps get nothing.
double LargeBlur(int at, int lit, int size) {
    return BlurOfLitTexel(at, lit, size, 3, 7, 32.0);
}

struct LitTexelCase {
    const char* name;
    int x;
    int y;
    // The horizontal result passes through a 16-bit target before the vertical pass: two
    // roundings, each within half a step of the 16-bit float at the value's size.
    double tolerance;
};

std::ostream& operator<<(std::ostream& out, const LitTexelCase& lit) {
    return out << lit.name;
}

class BlurGLTest : public FieldPassGLTest, public ::testing::WithParamInterface<LitTexelCase> {};

// Without the wide blur, b keeps what the mask pass left in it and the small blur is the same.
TEST_P(BlurGLTest, BlursOfASingleLitTexelKeepMaskAndBrightness) {
    constexpr int Size = 48;
    const LitTexelCase& lit = GetParam();
    ASSERT_EQ(fields.Ensure(Size, Size, false, false), fx::FieldTargets::Outcome::Remade);
    // g and b hold leftovers the blurs must not read; a is a ramp that must pass untouched.
    TexelGrid mask = TexelGrid::FromFunction(Size, Size, [](double u, double) {
        return Texel{0.0f, 0.75f, 0.75f, static_cast<float>(std::floor(u * Size) / 64.0)};
    });
    mask.At(lit.x, lit.y)[0] = 1.0f;

    for (const bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "wide" : "narrow");
        WriteTexelGrid(mask, fields.mask);
        // A floor of 1 takes the blurred field as it is.
        fx::RunMaskBlurAndStabiliser(Passes(), programs, fields, 1.0f, wide);

        const TexelGrid blurred = ReadTexelGrid(fields.maskField.Newest());
        TexelGrid expected = mask;
        for (int y = 0; y < Size; ++y) {
            for (int x = 0; x < Size; ++x) {
                Texel& texel = expected.At(x, y);
                texel[1] =
                    static_cast<float>(SmallBlur(x, lit.x, Size) * SmallBlur(y, lit.y, Size));
                if (wide)
                    texel[2] =
                        static_cast<float>(LargeBlur(x, lit.x, Size) * LargeBlur(y, lit.y, Size));
            }
        }
        EXPECT_LE(LargestDifference(blurred, expected), lit.tolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(Lit, BlurGLTest,
                         ::testing::Values(
                             // Values below 0.25: within 6.1e-5 each.
                             LitTexelCase{"Inside", 24, 24, 1e-4},
                             // The taps beyond the edges read the edge texel, which gathers their
                             // weights: values up to 0.6, within 2.4e-4 each.
                             LitTexelCase{"Corner", 0, 0, 3e-4},
                             LitTexelCase{"FarCorner", 47, 47, 3e-4},
                             LitTexelCase{"OnTheRightEdge", 47, 20, 3e-4}),
                         [](const ::testing::TestParamInfo<LitTexelCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(BlurWeightTest, PeaksOfTheSmallAndTheLargeBlur) {
    // (1 / sum of exp(-i^2 / 8))^2 and (1 / sum of exp(-i^2 / 32))^2.
    EXPECT_NEAR(SmallBlur(24, 24, 48) * SmallBlur(24, 24, 48), 0.0417, 1e-4);
    EXPECT_NEAR(LargeBlur(24, 24, 48) * LargeBlur(24, 24, 48), 0.0113, 1e-4);
}

struct StabiliserStep {
    const char* name;
    float blendFloor;
    // Coverage (r, and so g and b once blurred) and brightness (a), before and now.
    float previousCoverage;
    float previousBrightness;
    float coverage;
    float brightness;
    float expectedCoverage;
    float expectedBrightness;
};

std::ostream& operator<<(std::ostream& out, const StabiliserStep& step) {
    return out << step.name;
}

class MaskStabiliserGLTest : public FieldPassGLTest,
                             public ::testing::WithParamInterface<StabiliserStep> {};

// The blur of an even field is the field, so the stabiliser's blend shows alone. Each channel
// blends by its own change: a small rise gets no more than the floor, a larger one adds
// smoothstep, a jump is taken at once.
TEST_P(MaskStabiliserGLTest, EachChannelBlendsByItsOwnChange) {
    const StabiliserStep& step = GetParam();
    ASSERT_EQ(fields.Ensure(8, 8, false, false), fx::FieldTargets::Outcome::Remade);
    frameworktest::SkipWarmup(fields.maskField.cursor);
    const float before = step.previousCoverage;
    WriteTexelGrid(TexelGrid::Filled(8, 8, {before, before, before, step.previousBrightness}),
                   fields.maskField.Newest());
    WriteTexelGrid(TexelGrid::Filled(8, 8, {step.coverage, 0.0f, 0.0f, step.brightness}),
                   fields.mask);

    fx::RunMaskBlurAndStabiliser(Passes(), programs, fields, step.blendFloor, true);

    const float after = step.expectedCoverage;
    EXPECT_LE(
        LargestDifference(ReadTexelGrid(fields.maskField.Newest()),
                          TexelGrid::Filled(8, 8, {after, after, after, step.expectedBrightness})),
        HalfFloat);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MaskStabiliserGLTest,
    ::testing::Values(
        // Edge_Smooth 0.8 at 60 frames per second: a floor of 0.28.
        StabiliserStep{"SmallRiseAtSixtyFramesPerSecond",
                       fx::StabiliserBlendFloor(0.8f, 1.0f / 60.0f), 0.0f, 0.6f, 0.05f, 0.5f,
                       0.014f, 0.5668f},
        // About 0.474 of smoothstep on top of the floor.
        StabiliserStep{"LargerRiseAtSixtyFramesPerSecond",
                       fx::StabiliserBlendFloor(0.8f, 1.0f / 60.0f), 0.0f, 0.6f, 0.2f, 0.6f,
                       0.1508f, 0.6f},
        StabiliserStep{"JumpAtSixtyFramesPerSecond", fx::StabiliserBlendFloor(0.8f, 1.0f / 60.0f),
                       0.0f, 0.6f, 1.0f, 0.6f, 1.0f, 0.6f},
        // The same per 1/60 s: a floor of 1 - 0.72^2 = 0.4816 per frame.
        StabiliserStep{"SmallRiseAtThirtyFramesPerSecond",
                       fx::StabiliserBlendFloor(0.8f, 1.0f / 30.0f), 0.0f, 0.6f, 0.05f, 0.5f,
                       0.0241f, 0.5467f},
        // Edge_Smooth off: the pipeline gives a floor of 1.
        StabiliserStep{"FloorOfOneTakesEveryChange", 1.0f, 0.0f, 0.6f, 0.05f, 0.5f, 0.05f, 0.5f}),
    [](const ::testing::TestParamInfo<StabiliserStep>& info) {
        return std::string(info.param.name);
    });

// Two cold frames pass the freshly blurred field through whatever the previous one holds; the
// third blends. Every frame writes the other target of the pair, which becomes the newest.
TEST_F(MaskFieldGLTest, StabiliserRunsColdForTwoFramesAndFlipsEveryFrame) {
    ASSERT_EQ(fields.Ensure(8, 8, false, false), fx::FieldTargets::Outcome::Remade);
    const float floor = fx::StabiliserBlendFloor(0.8f, 1.0f / 60.0f);
    // A rise of 0.05 keeps 0.72 of the old value once the stabiliser is warm.
    const std::array<float, 3> expected = {0.35f, 0.35f, 0.3f + 0.05f * floor};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE(frame);
        const int newest = fields.maskField.cursor.Newest();
        WriteTexelGrid(TexelGrid::Filled(8, 8, {0.3f, 0.3f, 0.3f, 0.3f}),
                       fields.maskField.Newest());
        WriteTexelGrid(TexelGrid::Filled(8, 8, {0.35f, 0.35f, 0.35f, 0.35f}), fields.mask);

        fx::RunMaskBlurAndStabiliser(Passes(), programs, fields, floor, true);

        EXPECT_EQ(fields.maskField.cursor.Newest(), 1 - newest);
        const float e = expected[frame];
        EXPECT_LE(LargestDifference(ReadTexelGrid(fields.maskField.Newest()),
                                    TexelGrid::Filled(8, 8, {e, e, e, e})),
                  HalfFloat);
    }
}

} // namespace
