// The effect wrapper, the program's real main, evaluated on the GPU: a probe effect writes how far
// the wrapper moved its coordinate, over a row of four pixels that each see the body's
// displacement in another regime, and the test compares every pixel with the wrapper's steps
// computed here from the same textures.
#include "FXBase.h"
#include "FrameworkParams.h"
#include "FrameworkTestGlsl.h"
#include "GpuProgram.h"
#include "LibraryFieldReference.h"
#include "OffscreenTarget.h"
#include "ProbeProgram.h"
#include "StateKeepingGLTest.h"
#include "TexelGrid.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using frameworktest::Sample4;
using frameworktest::TexelGrid;
using frameworktest::Vec2d;
using frameworktest::glsl::Mix;
using frameworktest::glsl::Smoothstep;

// The framework binds these units for the effect pass.
constexpr GLuint InputUnit = 0;
constexpr GLuint PhysFieldUnit = 5;
constexpr GLuint RevealFieldUnit = 6;
constexpr GLuint InertiaFieldUnit = 15;

constexpr int Columns = 4;
constexpr double ResolutionX = 640.0;
constexpr double ResolutionY = 360.0;

// Premultiplied colours the motion reveal mixes back.
const TexelGrid InputPicture{4,
                             1,
                             {{0.1f, 0.2f, 0.3f, 0.5f},
                              {0.6f, 0.3f, 0.0f, 0.9f},
                              {0.0f, 0.4f, 0.4f, 0.4f},
                              {0.8f, 0.8f, 0.8f, 1.0f}}};

// Displacement strength of each quarter of the picture, one quarter per output pixel.
constexpr std::array<double, Columns> QuarterStrength = {0.012, 0.035, 0.003, 0.001};

// ba: a displacement unlike the low-passed one, which the wrapper must not read: it moves the
// picture by the inertia field alone. rg (velocity) is not the wrapper's business either.
const TexelGrid PhysicsField = TexelGrid::FromFunction(32, 32, [](double u, double v) {
    const double strength = QuarterStrength[static_cast<size_t>(u * Columns)];
    const double angle = 6.0 * u + 25.0 * v;
    return frameworktest::Texel{0.5f, -0.5f, static_cast<float>(strength * std::cos(angle)),
                                static_cast<float>(strength * std::sin(angle))};
});

// The frame pipeline's own low-pass, one value per quarter: a length of 0.0108 (shortened by
// 0.0015), 0.0216 (held to 0.02), 0.0022 (nearly at rest) and 0.0005 (at rest).
const TexelGrid InertiaField{4,
                             1,
                             {{0.01f, -0.004f, 0.0f, 0.0f},
                              {0.018f, 0.012f, 0.0f, 0.0f},
                              {-0.002f, 0.001f, 0.0f, 0.0f},
                              {0.0005f, 0.0f, 0.0f, 0.0f}}};

// r: how much each quarter moves.
const TexelGrid RevealField{4,
                            1,
                            {{0.1f, 0.0f, 0.0f, 0.0f},
                             {0.3f, 0.0f, 0.0f, 0.0f},
                             {0.45f, 0.0f, 0.0f, 0.0f},
                             {0.9f, 0.0f, 0.0f, 0.0f}}};

struct WrapperCase {
    const char* name;
    float inertia;
    std::array<float, 2> maxUV;
    float motionMode;
    float motion;
};

Vec2d PrefilteredDisplacement(Vec2d uv0) {
    const Sample4 f = frameworktest::SampleClamped(InertiaField, uv0);
    return {f[0], f[1]};
}

// What the wrapper's main leaves in fragColor at the centre of one pixel of the row.
Sample4 WrapperPixel(const WrapperCase& c, int column) {
    const Vec2d maxUV = {c.maxUV[0], c.maxUV[1]};
    const Vec2d iuv = {(column + 0.5) / Columns * maxUV[0], 0.5 * maxUV[1]};
    const Vec2d uv0 = {iuv[0] / maxUV[0], iuv[1] / maxUV[1]};

    Vec2d shift = {0.0, 0.0};
    if (c.inertia > 0.0f) {
        const Vec2d dm = PrefilteredDisplacement(uv0);
        const double length = std::hypot(dm[0], dm[1]);
        const double applied = std::clamp(length - 0.0015, 0.0, 0.02) / std::max(length, 1e-6);
        for (size_t i = 0; i < 2; ++i)
            shift[i] = -dm[i] * applied * c.inertia * maxUV[i];
    }

    Sample4 colour = {shift[0], shift[1], 0.25, 1.0};
    if (c.motionMode > 0.5f && c.motion > 0.001f) {
        // Sampled where the pixel is, not where the body moved it.
        const double moving = Smoothstep(0.02, 0.5, RevealField.Sample(iuv[0], iuv[1])[0]);
        const double effect = Mix(1.0, moving, c.motion);
        const Sample4 input = frameworktest::SrcPM(InputPicture, maxUV, uv0);
        for (size_t i = 0; i < 4; ++i)
            colour[i] = Mix(input[i], colour[i], effect);
    }
    return colour;
}

const std::vector<WrapperCase> WrapperCases = {
    {"InertiaZeroLeavesTheCoordinate", 0.0f, {1.0f, 1.0f}, 0.0f, 1.0f},
    {"DisplacementLimitedAndQuietAtRest", 1.0f, {1.0f, 1.0f}, 0.0f, 1.0f},
    {"InertiaScalesInTheTexturesUnits", 1.5f, {0.75f, 0.5f}, 0.0f, 1.0f},
    {"MotionRevealShowsTheInputWhereStill", 0.0f, {0.5f, 1.0f}, 1.0f, 0.6f},
    {"MotionRevealReadsTheUndisplacedPixel", 2.0f, {0.5f, 1.0f}, 1.0f, 1.0f},
    {"MotionModeOffKeepsTheEffect", 0.0f, {0.5f, 1.0f}, 0.4f, 1.0f},
    {"NegligibleMotionKeepsTheEffect", 0.0f, {0.5f, 1.0f}, 1.0f, 0.001f},
};

// Its body neither reads the body's velocity nor its displacement, so the wrapper moves it; it
// has no Motion_Sens of its own, so the motion reveal is compiled in.
class WrapperProbeEffect : public FXBase {
public:
    WrapperProbeEffect() {
        SetupEffect(frameworktest::glsl::wrapper_probe, fx::Relighting::None,
                    fx::MaterialRow::Fragment, fx::ScopePreset::FullFrameAlpha);
    }
};

class EffectWrapperGLTest : public testsupport::StateKeepingGLTest {
protected:
    void SetUp() override {
        StateKeepingGLTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(probe.Build(effect));
        ASSERT_TRUE(target.Create(Columns, 1, GL_RGBA32F));
        input = frameworktest::UploadTexelGrid(InputPicture);
        physicsField = frameworktest::UploadTexelGrid(PhysicsField);
        revealField = frameworktest::UploadTexelGrid(RevealField);
        inertiaField = frameworktest::UploadTexelGrid(InertiaField);
        ASSERT_TRUE(input.IsCreated() && physicsField.IsCreated() && revealField.IsCreated() &&
                    inertiaField.IsCreated());
    }

    void TearDown() override {
        probe.Release();
        target.Release();
        input.Release();
        physicsField.Release();
        revealField.Release();
        inertiaField.Release();
        StateKeepingGLTest::TearDown();
    }

    // Draws the probe over the row and reads back its pixels, left to right.
    std::array<Sample4, Columns> Draw(const WrapperCase& c) {
        const std::vector<float> pixels =
            probe.Draw(target,
                       {{InputUnit, input.ColourTexture()},
                        {PhysFieldUnit, physicsField.ColourTexture()},
                        {RevealFieldUnit, revealField.ColourTexture()},
                        {InertiaFieldUnit, inertiaField.ColourTexture()}},
                       [&] { SetUniforms(c); });
        std::array<Sample4, Columns> result{};
        for (size_t column = 0; column < Columns; ++column)
            for (size_t i = 0; i < 4; ++i)
                result[column][i] = pixels[column * 4 + i];
        return result;
    }

    void SetUniforms(const WrapperCase& c) {
        ffglex::GpuProgram& program = probe.Program();
        program.SetUniform2f("resolution", static_cast<float>(ResolutionX),
                             static_cast<float>(ResolutionY));
        program.SetUniform2f("maxUV", c.maxUV[0], c.maxUV[1]);
        program.SetUniform1f(fx::param::Inertia, c.inertia);
        program.SetUniform1f(fx::param::MotionMode, c.motionMode);
        program.SetUniform1f(fx::param::Motion, c.motion);
        program.SetUniform1i("inputTexture", static_cast<int>(InputUnit));
        program.SetUniform1i("physField", static_cast<int>(PhysFieldUnit));
        program.SetUniform1i("revealField", static_cast<int>(RevealFieldUnit));
        program.SetUniform1i("inertiaField", static_cast<int>(InertiaFieldUnit));
    }

    WrapperProbeEffect effect;
    frameworktest::ProbeProgram probe;
    ffglex::OffscreenTarget target;
    ffglex::OffscreenTarget input;
    ffglex::OffscreenTarget physicsField;
    ffglex::OffscreenTarget revealField;
    ffglex::OffscreenTarget inertiaField;
};

// The displacements are about 0.01 of the picture; textures are filtered with single-precision
// weights and the taps' directions come from the driver's sin and cos.
constexpr double PixelTolerance = 1e-6;

TEST_F(EffectWrapperGLTest, EveryPixelGetsTheWrappersStepsComputedOnTheCpu) {
    for (const WrapperCase& c : WrapperCases) {
        SCOPED_TRACE(c.name);
        const std::array<Sample4, Columns> actual = Draw(c);
        for (int column = 0; column < Columns; ++column) {
            const Sample4 expected = WrapperPixel(c, column);
            for (size_t i = 0; i < 4; ++i)
                EXPECT_NEAR(actual[column][i], expected[i], PixelTolerance)
                    << "pixel " << column << ", component " << i;
        }
    }
}

} // namespace
