// The framework's shader library evaluated on the GPU: a small effect body, assembled the way
// the framework assembles every effect, writes one function's result into a float target, and
// the test compares it with the value computed here.
#include "FXBase.h"
#include "FragmentAssembly.h"
#include "FrameworkParams.h"
#include "FrameworkTestGlsl.h"
#include "GpuProgram.h"
#include "InputTexture.h"
#include "LibraryHashMirror.h"
#include "OffscreenTarget.h"
#include "ScopedBindings.h"
#include "ScreenQuad.h"
#include "StateKeepingGLTest.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Vec4 = std::array<float, 4>;

// The probe numbers of library_probe.glsl.
enum Probe : int {
    ProbePow = 0,
    ProbeSqrt = 1,
    ProbeLog = 2,
    ProbeAtan = 3,
    ProbeNormalize2 = 4,
    ProbeNormalize3 = 5,
    ProbeNormalize4 = 6,
    ProbeSmoothstep = 7,
    ProbeSmoothstepScalarEdges = 8,
    ProbeSmoothstepVectorEdges = 9,
    ProbeSafePM = 10,
    ProbeHash11 = 11,
    ProbeHash21 = 12,
    ProbeHash22 = 13,
    ProbeLuma = 14,
    ProbeOutPM = 15,
    ProbeOver = 16,
    ProbeGrad4 = 17,
    ProbeHex = 18,
    ProbeMaskAt = 19,
    ProbeVol3D = 20,
    ProbeEchoAt = 21,
};

// The framework binds these units for the effect pass; the test binds its textures the same way.
constexpr GLuint InputUnit = 0;
constexpr GLuint MaskFieldUnit = 1;
constexpr GLuint FirstEchoUnit = 9;

struct Tolerance {
    enum Kind {
        Absolute,
        Relative,
        // Results in 0..1 that wrap: 0.9999 and 0.0001 are neighbours.
        OnTheUnitCircle,
    };
    Kind kind;
    double limit;
};

// Arithmetic on values a float holds exactly; the GPU may divide through a reciprocal and lose
// the last step.
constexpr Tolerance FloatStep{Tolerance::Absolute, 1e-6};
// llvmpipe's atan, log and exp2 are polynomial approximations good to a few millionths.
constexpr Tolerance Approximated{Tolerance::Absolute, 1e-5};
// pow of 1e-30 is exp2(y log2(1e-30)): the approximation error of log2 (about -100) becomes a
// relative error of the tiny result.
constexpr Tolerance PowOfTiny{Tolerance::Relative, 1e-5};
// The hashes' last product reaches about 6000 at the points below, where one float step is
// 4.9e-4, and fract keeps that error: a fused or reordered operation on the GPU costs a step or
// two.
constexpr Tolerance HashSteps{Tolerance::OnTheUnitCircle, 2e-3};

struct ProbeCase {
    const char* name;
    Probe probe;
    Vec4 a;
    Vec4 b;
    Vec4 c;
    Vec4 d;
    Vec4 expected;
    Tolerance tolerance;
    int integer = 0;
    // The library's parameter uniforms; Inertia stays 0 so the wrapper does not move fxUV.
    float scope = 0.0f;
    float maskSource = 0.0f;
};

bool Within(float actual, float expected, Tolerance tolerance) {
    const double difference = std::fabs(double{actual} - double{expected});
    switch (tolerance.kind) {
    case Tolerance::Absolute:
        return difference <= tolerance.limit;
    case Tolerance::Relative:
        return difference <= tolerance.limit * std::fabs(double{expected});
    case Tolerance::OnTheUnitCircle:
        return std::fmin(difference, 1.0 - difference) <= tolerance.limit;
    }
    return false;
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr Vec4 Zero{0.0f, 0.0f, 0.0f, 0.0f};
// The guarded functions replace a zero or negative argument by this.
constexpr float Tiny = 1e-30f;

Vec4 Hash11At(Vec4 p) {
    using librarymirror::Hash11;
    return {Hash11(p[0]), Hash11(p[1]), Hash11(p[2]), Hash11(p[3])};
}

Vec4 Hash21At(Vec4 a, Vec4 b) {
    using librarymirror::Hash21;
    return {Hash21(a[0], a[1]), Hash21(a[2], a[3]), Hash21(b[0], b[1]), Hash21(b[2], b[3])};
}

Vec4 Hash22At(Vec4 a) {
    const std::array<float, 2> first = librarymirror::Hash22(a[0], a[1]);
    const std::array<float, 2> second = librarymirror::Hash22(a[2], a[3]);
    return {first[0], first[1], second[0], second[1]};
}

const Vec4 HashPointsA{0.5f, 17.25f, 123.0f, -7.5f};
const Vec4 HashPointsB{100.0f, 200.0f, 0.25f, 0.75f};

// The colours of echoTex0 to echoTex3, 8-bit values a float holds exactly after the division.
const std::array<headless::Rgba8, 4> EchoColours = {
    headless::Rgba8{51, 0, 0, 255}, headless::Rgba8{0, 102, 0, 255},
    headless::Rgba8{0, 0, 153, 255}, headless::Rgba8{204, 204, 0, 255}};

Vec4 EchoColour(size_t index) {
    const headless::Rgba8 c = EchoColours[index];
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

const std::vector<ProbeCase> ProbeCases = {
    // pow(0, 0) is 1; a negative base counts as 1e-30 instead of giving an undefined result.
    {"PowOfZeroAndNegativeBases",
     ProbePow,
     {0.0f, -2.0f, -8.0f, 0.5f},
     {0.0f, 0.5f, 1.0f / 3.0f, 2.0f},
     Zero,
     Zero,
     {1.0f, std::pow(Tiny, 0.5f), std::pow(Tiny, 1.0f / 3.0f), 0.25f},
     PowOfTiny},
    {"SqrtOfNegatives",
     ProbeSqrt,
     {-4.0f, -1e-6f, 9.0f, 2.25f},
     Zero,
     Zero,
     Zero,
     {0.0f, 0.0f, 3.0f, 1.5f},
     FloatStep},
    {"LogAndLog2OfZeroAndNegative",
     ProbeLog,
     {0.0f, -1.0f, 1.0f, 1.0f},
     Zero,
     Zero,
     Zero,
     {std::log(Tiny), std::log(Tiny), std::log2(Tiny), std::log2(Tiny)},
     Approximated},
    // Both below 1e-20 counts as (0, 0), where atan would answer anything.
    {"AtanOfTheOrigin",
     ProbeAtan,
     {0.0f, 1.0f, 1.0f, 1e-21f},
     {0.0f, -1.0f, 0.0f, 1e-21f},
     Zero,
     Zero,
     {0.0f, 2.35619449f, 0.785398163f, 0.0f},
     Approximated},
    {"NormalizeZeroVec2", ProbeNormalize2, Zero, Zero, Zero, Zero, Zero, FloatStep},
    {"NormalizeVec2",
     ProbeNormalize2,
     {3.0f, 4.0f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     {0.6f, 0.8f, 0.0f, 0.0f},
     FloatStep},
    {"NormalizeZeroVec3PointsUp",
     ProbeNormalize3,
     Zero,
     Zero,
     Zero,
     Zero,
     {0.0f, 0.0f, 1.0f, 0.0f},
     FloatStep},
    {"NormalizeVec3",
     ProbeNormalize3,
     {0.0f, 3.0f, 4.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     {0.0f, 0.6f, 0.8f, 0.0f},
     FloatStep},
    {"NormalizeZeroVec4", ProbeNormalize4, Zero, Zero, Zero, Zero, Zero, FloatStep},
    {"NormalizeVec4",
     ProbeNormalize4,
     {1.0f, 1.0f, 1.0f, 1.0f},
     Zero,
     Zero,
     Zero,
     {0.5f, 0.5f, 0.5f, 0.5f},
     FloatStep},
    // Equal edges are a step at the edge: 0 below it, 1 from it on.
    {"SmoothstepEqualEdgesIsAStep",
     ProbeSmoothstep,
     {0.5f, 0.5f, 0.5f, 0.2f},
     {0.5f, 0.5f, 0.5f, 0.6f},
     {0.49f, 0.5f, 0.51f, 0.4f},
     Zero,
     {0.0f, 1.0f, 1.0f, 0.5f},
     FloatStep},
    {"SmoothstepScalarEdgesEqual",
     ProbeSmoothstepScalarEdges,
     {0.5f, 0.0f, 0.0f, 0.0f},
     {0.5f, 0.0f, 0.0f, 0.0f},
     {0.4f, 0.5f, 0.6f, 0.49f},
     Zero,
     {0.0f, 1.0f, 1.0f, 0.0f},
     FloatStep},
    {"SmoothstepScalarEdges",
     ProbeSmoothstepScalarEdges,
     {0.0f, 0.0f, 0.0f, 0.0f},
     {1.0f, 0.0f, 0.0f, 0.0f},
     {0.25f, 0.5f, -1.0f, 2.0f},
     Zero,
     {0.15625f, 0.5f, 0.0f, 1.0f},
     FloatStep},
    {"SmoothstepVectorEdges",
     ProbeSmoothstepVectorEdges,
     {0.5f, 0.2f, 0.3f, 0.7f},
     {0.5f, 0.2f, 0.9f, 0.7f},
     {0.5f, 0.1f, 0.6f, 0.8f},
     Zero,
     {1.0f, 0.0f, 0.5f, 1.0f},
     FloatStep},
    {"SafePMOfNaNIsTransparentBlack",
     ProbeSafePM,
     {NaN, 0.5f, 0.5f, 1.0f},
     Zero,
     Zero,
     Zero,
     Zero,
     FloatStep},
    {"SafePMOfInfinityIsTransparentBlack",
     ProbeSafePM,
     {0.5f, 0.5f, 0.5f, Infinity},
     Zero,
     Zero,
     Zero,
     Zero,
     FloatStep},
    {"SafePMLimitsColourToAlpha",
     ProbeSafePM,
     {0.8f, 0.2f, 0.2f, 0.5f},
     Zero,
     Zero,
     Zero,
     {0.5f, 0.2f, 0.2f, 0.5f},
     FloatStep},
    {"SafePMClamps",
     ProbeSafePM,
     {1.5f, -0.2f, 0.3f, 2.0f},
     Zero,
     Zero,
     Zero,
     {1.0f, 0.0f, 0.3f, 1.0f},
     FloatStep},
    {"Hash11", ProbeHash11, HashPointsA, Zero, Zero, Zero, Hash11At(HashPointsA), HashSteps},
    {"Hash21", ProbeHash21, HashPointsA, HashPointsB, Zero, Zero,
     Hash21At(HashPointsA, HashPointsB), HashSteps},
    {"Hash22", ProbeHash22, HashPointsB, Zero, Zero, Zero, Hash22At(HashPointsB), HashSteps},
    {"Luma",
     ProbeLuma,
     {1.0f, 0.0f, 0.0f, 0.0f},
     {0.2f, 0.4f, 0.6f, 0.0f},
     Zero,
     Zero,
     {0.299f, 0.2f * 0.299f + 0.4f * 0.587f + 0.6f * 0.114f, 0.0f, 0.0f},
     FloatStep},
    {"OutPMClampsColourAndAlpha",
     ProbeOutPM,
     {1.5f, 0.5f, -0.5f, 0.5f},
     Zero,
     Zero,
     Zero,
     {0.5f, 0.25f, 0.0f, 0.5f},
     FloatStep},
    {"OutPMOfAlphaAboveOne",
     ProbeOutPM,
     {0.4f, 0.6f, 0.8f, 2.0f},
     Zero,
     Zero,
     Zero,
     {0.4f, 0.6f, 0.8f, 1.0f},
     FloatStep},
    {"OverIsPremultipliedOver",
     ProbeOver,
     {0.2f, 0.1f, 0.0f, 0.5f},
     {0.4f, 0.4f, 0.8f, 1.0f},
     Zero,
     Zero,
     {0.4f, 0.3f, 0.4f, 1.0f},
     FloatStep},
    // Stops red, green, blue, white; t is the first argument's fourth component.
    {"Grad4BelowTheRangeIsTheFirstStop",
     ProbeGrad4,
     {1.0f, 0.0f, 0.0f, -0.5f},
     {0.0f, 1.0f, 0.0f, 0.0f},
     {0.0f, 0.0f, 1.0f, 0.0f},
     {1.0f, 1.0f, 1.0f, 0.0f},
     {1.0f, 0.0f, 0.0f, 0.0f},
     FloatStep},
    {"Grad4FirstSegment",
     ProbeGrad4,
     {1.0f, 0.0f, 0.0f, 0.2f},
     {0.0f, 1.0f, 0.0f, 0.0f},
     {0.0f, 0.0f, 1.0f, 0.0f},
     {1.0f, 1.0f, 1.0f, 0.0f},
     {0.4f, 0.6f, 0.0f, 0.0f},
     FloatStep},
    {"Grad4SecondSegment",
     ProbeGrad4,
     {1.0f, 0.0f, 0.0f, 0.5f},
     {0.0f, 1.0f, 0.0f, 0.0f},
     {0.0f, 0.0f, 1.0f, 0.0f},
     {1.0f, 1.0f, 1.0f, 0.0f},
     {0.0f, 0.5f, 0.5f, 0.0f},
     FloatStep},
    {"Grad4ThirdSegment",
     ProbeGrad4,
     {1.0f, 0.0f, 0.0f, 0.9f},
     {0.0f, 1.0f, 0.0f, 0.0f},
     {0.0f, 0.0f, 1.0f, 0.0f},
     {1.0f, 1.0f, 1.0f, 0.0f},
     {0.7f, 0.7f, 1.0f, 0.0f},
     FloatStep},
    {"Grad4AboveTheRangeIsTheLastStop",
     ProbeGrad4,
     {1.0f, 0.0f, 0.0f, 2.0f},
     {0.0f, 1.0f, 0.0f, 0.0f},
     {0.0f, 0.0f, 1.0f, 0.0f},
     {1.0f, 1.0f, 1.0f, 0.0f},
     {1.0f, 1.0f, 1.0f, 0.0f},
     FloatStep},
    {"Hex", ProbeHex, Zero, Zero, Zero, Zero, {0.2f, 0.4f, 0.6f, 0.0f}, FloatStep, 0x336699},
    {"HexOfBytesAbove127",
     ProbeHex,
     Zero,
     Zero,
     Zero,
     Zero,
     {1.0f, 0.0f, 128.0f / 255.0f, 0.0f},
     FloatStep,
     0xFF0080},
    // The input is transparent black: only the whole-frame scope gives 1.
    {"MaskAtFullFrameWithAlphaSource",
     ProbeMaskAt,
     {0.5f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     {1.0f, 1.0f, 1.0f, 1.0f},
     FloatStep,
     0,
     0.0f,
     0.0f},
    {"MaskAtFullFrameWithLumaKey",
     ProbeMaskAt,
     {0.5f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     {1.0f, 1.0f, 1.0f, 1.0f},
     FloatStep,
     0,
     0.0f,
     1.0f},
    {"MaskAtPersonWithAlphaSource",
     ProbeMaskAt,
     {0.5f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     Zero,
     FloatStep,
     0,
     1.0f,
     0.0f},
    // The mask field is 1 in every channel: flat, so the relighting gives the colour back.
    {"Vol3DOfAFlatFieldKeepsTheColour",
     ProbeVol3D,
     {0.3f, 0.6f, 0.9f, 0.0f},
     {0.5f, 0.5f, 1.0f, 0.0f},
     Zero,
     Zero,
     {0.3f, 0.6f, 0.9f, 0.0f},
     FloatStep},
    {"Vol3DHalfwayOfAFlatFieldKeepsTheColour",
     ProbeVol3D,
     {0.3f, 0.6f, 0.9f, 0.0f},
     {0.25f, 0.75f, 0.5f, 0.0f},
     Zero,
     Zero,
     {0.3f, 0.6f, 0.9f, 0.0f},
     FloatStep},
    {"EchoAtZeroReadsTheNewest",
     ProbeEchoAt,
     {0.5f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     EchoColour(0),
     FloatStep,
     0},
    {"EchoAtTwo",
     ProbeEchoAt,
     {0.5f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     EchoColour(2),
     FloatStep,
     2},
    {"EchoAtSevenReadsTheOldest",
     ProbeEchoAt,
     {0.5f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     EchoColour(3),
     FloatStep,
     7},
};

// The probe body as an effect of the family: SetupEffect assembles it like any effect's.
class LibraryProbeEffect : public FXBase {
public:
    LibraryProbeEffect() {
        SetupEffect(frameworktest::glsl::library_probe, false, 0, fx::ScopeFullFrameAlpha);
    }
};

class ShaderLibraryGLTest : public testsupport::StateKeepingGLTest {
protected:
    void SetUp() override {
        StateKeepingGLTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(program.Build(effect.VertexSource(),
                                  ffglqs::AssembleFragmentSource(effect, effect.FragmentBody())));
        ASSERT_TRUE(quad.Initialise(false));
        ASSERT_TRUE(target.Create(1, 1, GL_RGBA32F));
        input = headless::InputTexture::Create(headless::Image(1, 1, headless::Rgba8{}));
        maskField = headless::InputTexture::Create(
            headless::Image(1, 1, headless::Rgba8{255, 255, 255, 255}));
        for (size_t i = 0; i < EchoColours.size(); ++i)
            echoes[i] = headless::InputTexture::Create(headless::Image(1, 1, EchoColours[i]));
    }

    void TearDown() override {
        program.Release();
        quad.Release();
        target.Release();
        input.Release();
        maskField.Release();
        for (headless::InputTexture& echo : echoes)
            echo.Release();
        StateKeepingGLTest::TearDown();
    }

    // Draws the probe over the 1x1 target and reads back its four floats.
    Vec4 Evaluate(const ProbeCase& c) {
        std::vector<std::pair<GLuint, GLuint>> bindings = {{InputUnit, input.Name()},
                                                           {MaskFieldUnit, maskField.Name()}};
        for (size_t i = 0; i < echoes.size(); ++i)
            bindings.emplace_back(FirstEchoUnit + static_cast<GLuint>(i), echoes[i].Name());

        GLint savedViewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, savedViewport);
        Vec4 result{};
        {
            ffglex::ScopedFramebufferUse use(target.Framebuffer(),
                                             ffglex::ScopedFramebufferUse::RestorePrevious);
            glViewport(0, 0, 1, 1);
            ffglex::ScopedProgramUse programUse(program.ProgramId());
            SetUniforms(c);
            for (const auto& [unit, texture] : bindings) {
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(GL_TEXTURE_2D, texture);
            }
            quad.Draw();
            for (const auto& [unit, texture] : bindings) {
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(GL_TEXTURE_2D, 0);
            }
            glActiveTexture(GL_TEXTURE0);
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_FLOAT, result.data());
        }
        glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
        return result;
    }

    void SetUniforms(const ProbeCase& c) {
        program.SetUniform1i("probe", c.probe);
        program.SetUniform4f("argA", c.a[0], c.a[1], c.a[2], c.a[3]);
        program.SetUniform4f("argB", c.b[0], c.b[1], c.b[2], c.b[3]);
        program.SetUniform4f("argC", c.c[0], c.c[1], c.c[2], c.c[3]);
        program.SetUniform4f("argD", c.d[0], c.d[1], c.d[2], c.d[3]);
        program.SetUniform1i("argInt", c.integer);
        program.SetUniform1f(fx::param::Scope, c.scope);
        program.SetUniform1f(fx::param::MaskSource, c.maskSource);
        program.SetUniform1f(fx::param::LumaKey, 0.12f);
        program.SetUniform1f(fx::param::Inertia, 0.0f);
        program.SetUniform2f("maxUV", 1.0f, 1.0f);
        program.SetUniform2f("resolution", 1.0f, 1.0f);
        program.SetUniform2f("fieldTexel", 1.0f / 480.0f, 1.0f / 270.0f);
        program.SetUniform1i("inputTexture", static_cast<int>(InputUnit));
        program.SetUniform1i("maskField", static_cast<int>(MaskFieldUnit));
        for (int i = 0; i < 4; ++i)
            program.SetUniform1i("echoTex" + std::to_string(i),
                                 static_cast<int>(FirstEchoUnit) + i);
    }

    LibraryProbeEffect effect;
    ffglex::GpuProgram program;
    ffglex::ScreenQuad quad;
    ffglex::OffscreenTarget target;
    headless::InputTexture input;
    headless::InputTexture maskField;
    std::array<headless::InputTexture, 4> echoes;
};

TEST_F(ShaderLibraryGLTest, FunctionsGiveTheValuesComputedOnTheCpu) {
    for (const ProbeCase& c : ProbeCases) {
        SCOPED_TRACE(c.name);
        const Vec4 actual = Evaluate(c);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_TRUE(Within(actual[i], c.expected[i], c.tolerance))
                << "component " << i << ": " << actual[i] << ", expected " << c.expected[i];
    }
}

} // namespace
