// The framework's shader library evaluated on the GPU: a small effect body, assembled the way
// the framework assembles every effect, writes one function's result into a float target, and
// the test compares it with the value computed here from the same arguments, uniforms and
// textures.
#include "BrandKitReference.h"
#include "FXBase.h"
#include "FrameworkParams.h"
#include "FrameworkTestGlsl.h"
#include "GpuProgram.h"
#include "InputTexture.h"
#include "LibraryFieldReference.h"
#include "LibraryHashMirror.h"
#include "LibraryNoiseMirror.h"
#include "OffscreenTarget.h"
#include "ProbeProgram.h"
#include "StateKeepingGLTest.h"
#include "TexelGrid.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using frameworktest::TexelGrid;
using frameworktest::Vec2d;
using frameworktest::Vec3d;
using Vec2 = std::array<float, 2>;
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
    ProbeHash32 = 22,
    ProbeValueNoise = 23,
    ProbeFbm2 = 24,
    ProbeSimplexNoise = 25,
    ProbeRot2 = 26,
    ProbeAspectSpace = 27,
    ProbeAspectUnits = 28,
    ProbeSrcRGB = 29,
    ProbeHudOver = 30,
    ProbeBodyPhysics = 31,
    ProbeFieldGrad = 32,
    ProbeBrandScreen = 33,
    ProbeBrandText = 34,
    ProbeMake3DPM = 35,
    ProbeRimTube3 = 36,
};

// The framework binds these units for the effect pass; the test binds its textures the same way.
constexpr GLuint InputUnit = 0;
constexpr GLuint MaskFieldUnit = 1;
constexpr GLuint PhysFieldUnit = 5;
constexpr GLuint FirstHistoryUnit = 9;
// Units the pipeline leaves to the effect; the brand kit's textures are the effect's own.
constexpr GLuint BrandTextUnit = 13;
constexpr GLuint BrandLogoUnit = 14;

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
// The noises blend such hashes: the same few steps, without the wrap (the points below keep every
// hash they read well away from 0 and 1, and every lattice coordinate away from a cell edge).
constexpr Tolerance NoiseSteps{Tolerance::Absolute, 2e-3};
// Textures are filtered with single-precision weights; the test computes in double.
constexpr Tolerance Sampled{Tolerance::Absolute, 1e-5};
// The relighting raises llvmpipe's approximated pow to the 40th power.
constexpr Tolerance Lighting{Tolerance::Absolute, 1e-4};
// The rim's lumpiness is fbm2 noise, whose few hash steps (above) move the tube's edge; on its
// soft edge, where the alpha rises over 0.15 of the profile, they count about ten times.
constexpr Tolerance Lumpy{Tolerance::Absolute, 5e-3};

enum class MaskField {
    // 1 in every channel: an unkeyed, full-frame input.
    White,
    // Every channel varies and bends, so that each tap and weight of a relighting shows.
    Curved,
};

// The uniforms and textures a case draws with, beyond its arguments.
struct Scene {
    Vec2 resolution{1.0f, 1.0f};
    float time = 0.0f;
    Vec2 maxUV{1.0f, 1.0f};
    float lumaKey = 0.12f;
    float inertia = 0.0f;
    MaskField maskField = MaskField::White;
    Vec2 fieldTexel{1.0f / 480.0f, 1.0f / 270.0f};
    // Loaded, aspect, placement, opacity; no logo by default.
    Vec4 brandLogoInfo{};
    // Offset, size, source height.
    Vec4 brandLogoPos{};
};

const Scene Unit{};
// 16:9, so that aspect space differs from uv.
const Scene Widescreen{{640.0f, 360.0f}};
// The picture fills half of its texture's width.
const Scene HalfPicture = [] {
    Scene scene;
    scene.maxUV = {0.5f, 1.0f};
    return scene;
}();
// A luma key at the middle of the input's luma (0.45375).
const Scene KeyNearThePicturesLuma = [] {
    Scene scene;
    scene.lumaKey = 0.45f;
    return scene;
}();
// A key at 0 passes black half-way.
const Scene HalfPictureKeyAtBlack = [] {
    Scene scene = HalfPicture;
    scene.lumaKey = 0.0f;
    return scene;
}();
// Less than a pixel tall.
const Scene FlatResolution = [] {
    Scene scene;
    scene.resolution = {5.0f, 0.5f};
    return scene;
}();
// The curved field is 16 texels square.
const Scene CurvedMask = [] {
    Scene scene;
    scene.maskField = MaskField::Curved;
    scene.fieldTexel = {1.0f / 16.0f, 1.0f / 16.0f};
    return scene;
}();
const Scene MovingBody = [] {
    Scene scene = Widescreen;
    scene.inertia = 1.5f;
    return scene;
}();
// A moving body in a curved mask, three seconds in: what the studio relighting reads.
const Scene StudioScene = [] {
    Scene scene = CurvedMask;
    scene.resolution = {640.0f, 360.0f};
    scene.time = 3.0f;
    return scene;
}();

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
    // The library's parameter uniforms Scope and Mask_Source.
    float scope = 0.0f;
    float maskSource = 0.0f;
    Scene scene = Unit;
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
const std::array<headless::Rgba8, 4> HistoryColours = {
    headless::Rgba8{51, 0, 0, 255}, headless::Rgba8{0, 102, 0, 255},
    headless::Rgba8{0, 0, 153, 255}, headless::Rgba8{204, 204, 0, 255}};

Vec4 HistoryColour(size_t index) {
    const headless::Rgba8 c = HistoryColours[index];
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Vec4 Hash32At(Vec2 p) {
    const std::array<float, 3> h = librarymirror::Hash32(p[0], p[1]);
    return {h[0], h[1], h[2], 0.0f};
}

Vec4 ValueNoiseAt(Vec4 a, Vec4 b) {
    using librarymirror::ValueNoise;
    return {ValueNoise(a[0], a[1]), ValueNoise(a[2], a[3]), ValueNoise(b[0], b[1]),
            ValueNoise(b[2], b[3])};
}

Vec4 Fbm2At(Vec4 a, Vec4 b) {
    using librarymirror::Fbm2;
    return {Fbm2(a[0], a[1]), Fbm2(a[2], a[3]), Fbm2(b[0], b[1]), Fbm2(b[2], b[3])};
}

Vec4 SimplexAt(Vec4 a, Vec4 b, Vec4 c, Vec4 d) {
    using librarymirror::Fbm3;
    using librarymirror::SimplexNoise;
    return {SimplexNoise({a[0], a[1], a[2]}), SimplexNoise({b[0], b[1], b[2]}),
            Fbm3({c[0], c[1], c[2]}), Fbm3({d[0], d[1], d[2]})};
}

// The noise points: every lattice cell and hash they read is far from an edge or a wrap.
const Vec4 NoisePointsA{2.6f, -1.3f, 13.4f, 7.8f};
const Vec4 NoisePointsB{-5.2f, 40.6f, -7.7f, 2.2f};
const Vec4 FbmPointsA{-5.2f, 40.6f, 13.4f, 7.8f};
const Vec4 FbmPointsB{21.1f, -3.6f, -7.7f, 2.2f};
const Vec4 SimplexPointA{2.6f, -1.3f, 0.45f, 0.0f};
const Vec4 SimplexPointB{21.1f, -3.6f, 5.05f, 0.0f};
const Vec4 Fbm3PointC{-6.92f, -2.72f, 4.98f, 0.0f};
const Vec4 Fbm3PointD{-5.44f, -1.13f, 1.73f, 0.0f};

// Premultiplied, four texels in a row: transparent, one colour twice (so that the middle of the
// texture reads it exactly), then opaque red.
const Vec4 PictureColour{0.2f, 0.4f, 0.6f, 0.8f};
const TexelGrid InputPicture{
    4, 1, {{0.0f, 0.0f, 0.0f, 0.0f}, PictureColour, PictureColour, {1.0f, 0.0f, 0.0f, 1.0f}}};

const TexelGrid WhiteField{1, 1, {{1.0f, 1.0f, 1.0f, 1.0f}}};
// Inside a person (r just above 0.2, so the luma relief counts) with a body height that is not
// flat and an occlusion below full.
const TexelGrid CurvedField = TexelGrid::FromFunction(16, 16, [](double u, double v) {
    return Vec4{static_cast<float>(0.21 + 0.25 * (u - 0.5) - 0.15 * (v - 0.5) +
                                   0.1 * std::sin(6.0 * u) * (v - 0.5)),
                static_cast<float>(0.02 + 0.06 * u * v),
                static_cast<float>(0.45 + 0.3 * std::sin(3.0 * u + 1.0) * std::cos(2.0 * v)),
                static_cast<float>(0.5 + 0.4 * (u - 0.5) * (v + 0.2) + 0.2 * std::sin(5.0 * v))};
});
// rg velocity, ba displacement: every channel its own function of the position, signs mixed.
const TexelGrid PhysicsField = TexelGrid::FromFunction(32, 32, [](double u, double v) {
    return Vec4{static_cast<float>(0.3 - 0.4 * u + 0.2 * std::sin(4.0 * v)),
                static_cast<float>(-0.25 + 0.5 * u * v),
                static_cast<float>(0.009 + 0.004 * std::sin(40.0 * u + 3.0 * v)),
                static_cast<float>(0.006 + 0.003 * std::cos(35.0 * v - 2.0 * u))};
});

const TexelGrid& MaskGrid(MaskField field) {
    return field == MaskField::Curved ? CurvedField : WhiteField;
}

Vec2d ToDouble(Vec2 v) {
    return {v[0], v[1]};
}

Vec4 ToFloat(double x, double y, double z, double w) {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
            static_cast<float>(w)};
}

double AspectOf(const Scene& scene) {
    return double{scene.resolution[0]} / std::max(double{scene.resolution[1]}, 1.0);
}

Vec4 SrcRGBAt(Vec2 p, const Scene& scene) {
    const frameworktest::Sample4 c =
        frameworktest::SrcPM(InputPicture, ToDouble(scene.maxUV), ToDouble(p));
    const Vec3d rgb = frameworktest::Unpremultiplied(c);
    return ToFloat(rgb[0], rgb[1], rgb[2], c[3]);
}

Vec4 MaskAtPoint(Vec2 p, float scope, float maskSource, const Scene& scene) {
    const double mask = frameworktest::MaskAt(InputPicture, ToDouble(scene.maxUV),
                                              {scope, maskSource, scene.lumaKey}, ToDouble(p));
    return ToFloat(mask, mask, mask, mask);
}

Vec4 BodyPhysicsAt(Vec2 p, const Scene& scene) {
    const Vec2d velocity = frameworktest::BodyVelP(PhysicsField, AspectOf(scene), ToDouble(p));
    const Vec2d displacement =
        frameworktest::InertiaP(PhysicsField, AspectOf(scene), scene.inertia, ToDouble(p));
    return ToFloat(velocity[0], velocity[1], displacement[0], displacement[1]);
}

Vec4 FieldGradAt(Vec4 points, int channel, const Scene& scene) {
    const Vec2d texel = ToDouble(scene.fieldTexel);
    const TexelGrid& mask = MaskGrid(scene.maskField);
    const Vec2d first = frameworktest::FieldGrad(mask, texel, {points[0], points[1]}, channel);
    const Vec2d second = frameworktest::FieldGrad(mask, texel, {points[2], points[3]}, channel);
    return ToFloat(first[0], first[1], second[0], second[1]);
}

Vec4 Vol3DAt(Vec4 colour, Vec4 uvAndAmount, const Scene& scene) {
    const Vec3d lit = frameworktest::Vol3D(MaskGrid(scene.maskField), ToDouble(scene.fieldTexel),
                                           {colour[0], colour[1], colour[2]},
                                           {uvAndAmount[0], uvAndAmount[1]}, uvAndAmount[2]);
    return ToFloat(lit[0], lit[1], lit[2], 0.0);
}

frameworktest::Studio StudioOf(const Scene& scene) {
    return {MaskGrid(scene.maskField),
            PhysicsField,
            InputPicture,
            ToDouble(scene.maxUV),
            ToDouble(scene.fieldTexel),
            ToDouble(scene.resolution),
            scene.time};
}

// The relighting probe: the colour, then the point, relief and edge, then the shadow.
Vec4 Make3DAt(Vec4 colour, Vec4 uvReliefEdge, Vec4 shadow, const Scene& scene) {
    const frameworktest::Sample4 lit = frameworktest::Make3DPM(
        StudioOf(scene), {colour[0], colour[1], colour[2], colour[3]},
        {uvReliefEdge[0], uvReliefEdge[1]}, uvReliefEdge[2], uvReliefEdge[3], shadow[0]);
    return ToFloat(lit[0], lit[1], lit[2], lit[3]);
}

// The rim probe: point and width; c0 and gloss; c1 and inset; highlight and lumpiness.
Vec4 RimTubeAt(Vec4 a, Vec4 b, Vec4 c, Vec4 d, const Scene& scene) {
    const frameworktest::Sample4 rim =
        frameworktest::RimTube3(StudioOf(scene), {a[0], a[1]}, a[2], {b[0], b[1], b[2]},
                                {c[0], c[1], c[2]}, {d[0], d[1], d[2]}, b[3], c[3], d[3]);
    return ToFloat(rim[0], rim[1], rim[2], rim[3]);
}

const Vec4 SkyBlue{0.3f, 0.6f, 0.9f, 0.0f};

// Text coverage in r, different in every texel; two lines of three and two line heights.
const TexelGrid BrandText = TexelGrid::FromFunction(8, 4, [](double u, double v) {
    return Vec4{static_cast<float>(0.5 + 0.45 * std::sin(9.0 * u + 4.0 * v)), 0.0f, 0.0f, 1.0f};
});
const std::vector<frameworktest::Vec4d> BrandRows = {{0.75, 0.5, 0.0, 3.0}, {0.5, 1.0, 0.5, 2.0}};
constexpr int BrandLines = 2;
const TexelGrid BrandLogo = TexelGrid::FromFunction(4, 2, [](double u, double v) {
    return Vec4{static_cast<float>(0.6 * u), static_cast<float>(0.3 + 0.4 * v),
                static_cast<float>(0.8 * (1.0 - u)), static_cast<float>(0.5 + 0.4 * u * v)};
});

constexpr float WideAspect = 640.0f / 360.0f;

// A 16:9 screen with a loaded logo at full size.
Scene Logo(float placement, float logoAspect, float opacity = 1.0f, Vec2 offset = {}) {
    Scene scene = Widescreen;
    scene.brandLogoInfo = {1.0f, logoAspect, placement, opacity};
    scene.brandLogoPos = {offset[0], offset[1], 1.0f, 0.0f};
    return scene;
}

// Placed top left, but no picture loaded.
const Scene LogoNotLoaded = [] {
    Scene scene = Logo(2.0f, 2.0f);
    scene.brandLogoInfo[0] = 0.0f;
    return scene;
}();

frameworktest::BrandKit BrandKitOf(const Scene& scene) {
    const Vec4 info = scene.brandLogoInfo;
    const Vec4 pos = scene.brandLogoPos;
    return {BrandText,
            BrandRows,
            BrandLines,
            BrandLogo,
            {info[0], info[1], info[2], info[3]},
            {pos[0], pos[1], pos[2], pos[3]},
            ToDouble(scene.resolution)};
}

Vec4 BrandScreenAt(Vec4 colour, Vec2 uv, const Scene& scene) {
    const frameworktest::Sample4 c =
        BrandKitOf(scene).Screen({colour[0], colour[1], colour[2], colour[3]}, ToDouble(uv));
    return ToFloat(c[0], c[1], c[2], c[3]);
}

// The text probe's four answers: ink of line k at a.xy, right-aligned at b.xy and centred at b.zw
// (origin c.xy, height c.z), and the line's width.
Vec4 BrandTextAt(int k, Vec4 a, Vec4 b, Vec4 c) {
    const frameworktest::BrandKit kit = BrandKitOf(Unit);
    return ToFloat(kit.Ink(k, {a[0], a[1]}), kit.RightAligned(k, {b[0], b[1]}, {c[0], c[1]}, c[2]),
                   kit.Centred(k, {b[2], b[3]}, {c[0], c[1]}, c[2]), kit.LineWidth(k));
}

const Vec4 Underneath{0.2f, 0.3f, 0.4f, 0.5f};

// Premultiplied effect colours the studio relighting finishes.
const Vec4 OpaqueEffect{0.45f, 0.27f, 0.18f, 0.9f};
const Vec4 FaintEffect{0.05f, 0.04f, 0.02f, 0.2f};
// rimTube3's colours with their gloss, inset and lumpiness in w.
const Vec4 RimDark{0.1f, 0.2f, 0.3f, 0.9f};
const Vec4 RimLight{0.8f, 0.6f, 0.4f, 0.35f};
const Vec4 RimSmooth{1.0f, 1.0f, 1.0f, 0.0f};
const Vec4 RimLumpy{1.0f, 1.0f, 1.0f, 0.55f};
const Vec4 TextPoint{1.2f, 0.3f, 0.0f, 0.0f};
const Vec4 AlignedPoints{0.85f, 0.25f, 1.0f, 0.23f};
const Vec4 TextOrigin{1.0f, 0.2f, 0.1f, 0.0f};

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
    // The middle of the input has alpha 0.8 and a luma of 0.45375: only the whole-frame scope
    // gives 1.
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
     {0.8f, 0.8f, 0.8f, 0.8f},
     FloatStep,
     0,
     1.0f,
     0.0f},
    // The key's soft band of 0.04 either side of 0.45 holds the straight (not premultiplied) luma.
    {"MaskAtPersonWithLumaKeyInItsSoftBand",
     ProbeMaskAt,
     {0.5f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     MaskAtPoint({0.5f, 0.5f}, 1.0f, 1.0f, KeyNearThePicturesLuma),
     Sampled,
     0,
     1.0f,
     1.0f,
     KeyNearThePicturesLuma},
    // Black is half-way into a key at 0; a transparent pixel is still outside.
    {"MaskAtPersonWithLumaKeyOfATransparentPixel",
     ProbeMaskAt,
     {0.25f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     Zero,
     FloatStep,
     0,
     1.0f,
     1.0f,
     HalfPictureKeyAtBlack},
    {"MaskAtPersonWithSourceTwoIsWhole",
     ProbeMaskAt,
     {0.25f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     {1.0f, 1.0f, 1.0f, 1.0f},
     FloatStep,
     0,
     1.0f,
     2.0f,
     HalfPicture},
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
     HistoryColour(0),
     FloatStep,
     0},
    {"EchoAtTwo",
     ProbeEchoAt,
     {0.5f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     HistoryColour(2),
     FloatStep,
     2},
    {"EchoAtSevenReadsTheOldest",
     ProbeEchoAt,
     {0.5f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     HistoryColour(3),
     FloatStep,
     7},
    // hash32 pairs x with y in its dot product, unlike hash22.
    {"Hash32",
     ProbeHash32,
     {100.0f, 200.0f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     Hash32At({100.0f, 200.0f}),
     HashSteps},
    {"Hash32OfANegativePoint",
     ProbeHash32,
     {-7.5f, 17.25f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     Hash32At({-7.5f, 17.25f}),
     HashSteps},
    {"ValueNoise", ProbeValueNoise, NoisePointsA, NoisePointsB, Zero, Zero,
     ValueNoiseAt(NoisePointsA, NoisePointsB), NoiseSteps},
    {"Fbm2", ProbeFbm2, FbmPointsA, FbmPointsB, Zero, Zero, Fbm2At(FbmPointsA, FbmPointsB),
     NoiseSteps},
    // Simplex noise is built from products of small whole numbers and smooth falloffs: no hash
    // magnifies a rounding difference.
    {"SimplexNoiseAndFbm3", ProbeSimplexNoise, SimplexPointA, SimplexPointB, Fbm3PointC, Fbm3PointD,
     SimplexAt(SimplexPointA, SimplexPointB, Fbm3PointC, Fbm3PointD), FloatStep},
    {"Rot2ColumnByColumn",
     ProbeRot2,
     {0.7f, 0.0f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     {std::cos(0.7f), std::sin(0.7f), -std::sin(0.7f), std::cos(0.7f)},
     Approximated},
    {"ToPScalesXByTheAspectAndToUVUndoesIt",
     ProbeAspectSpace,
     {0.3f, 0.8f, 1.2f, 0.4f},
     Zero,
     Zero,
     Zero,
     {0.3f * WideAspect, 0.8f, 1.2f / WideAspect, 0.4f},
     FloatStep,
     0,
     0.0f,
     0.0f,
     Widescreen},
    {"AspectAndOnePixel",
     ProbeAspectUnits,
     Zero,
     Zero,
     Zero,
     Zero,
     {WideAspect, 1.0f / 360.0f, 0.0f, 0.0f},
     FloatStep,
     0,
     0.0f,
     0.0f,
     Widescreen},
    // A height below one pixel counts as one.
    {"AspectOfAFlatResolution",
     ProbeAspectUnits,
     Zero,
     Zero,
     Zero,
     Zero,
     {5.0f, 1.0f, 0.0f, 0.0f},
     FloatStep,
     0,
     0.0f,
     0.0f,
     FlatResolution},
    // The picture is the left half of the input texture: its uv 0.75 is the texture's 0.375.
    {"SrcRGBUnpremultipliesInsideThePicture",
     ProbeSrcRGB,
     {0.75f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     SrcRGBAt({0.75f, 0.5f}, HalfPicture),
     Sampled,
     0,
     0.0f,
     0.0f,
     HalfPicture},
    {"SrcRGBOfAFilteredEdge",
     ProbeSrcRGB,
     {0.5f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     SrcRGBAt({0.5f, 0.5f}, HalfPicture),
     Sampled,
     0,
     0.0f,
     0.0f,
     HalfPicture},
    // Beyond the picture the lookup stays on its border, never on the texture's other half.
    {"SrcRGBClampsToThePicture",
     ProbeSrcRGB,
     {5.0f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     SrcRGBAt({5.0f, 0.5f}, HalfPicture),
     Sampled,
     0,
     0.0f,
     0.0f,
     HalfPicture},
    {"SrcRGBOfTransparentIsBlack",
     ProbeSrcRGB,
     {-1.0f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     Zero,
     Sampled,
     0,
     0.0f,
     0.0f,
     HalfPicture},
    // Colour and alpha 0.5 under a premultiplied overlay of alpha 0.4.
    {"HudOverBlendsIntoAStraightColour",
     ProbeHudOver,
     {0.2f, 0.4f, 0.6f, 0.5f},
     {0.1f, 0.2f, 0.3f, 0.4f},
     Zero,
     Zero,
     {(0.1f + 0.2f * 0.5f * 0.6f) / 0.7f, (0.2f + 0.4f * 0.5f * 0.6f) / 0.7f,
      (0.3f + 0.6f * 0.5f * 0.6f) / 0.7f, 0.7f},
     FloatStep},
    // Nothing under nothing: the colour stays, the alpha is 0.
    {"HudOverOfNothingKeepsTheColour",
     ProbeHudOver,
     {0.2f, 0.4f, 0.6f, 0.0f},
     {0.5f, 0.5f, 0.5f, 0.0f},
     Zero,
     Zero,
     {0.2f, 0.4f, 0.6f, 0.0f},
     FloatStep},
    {"BodyVelocityAndInertiaInAspectSpace",
     ProbeBodyPhysics,
     {0.3f, 0.6f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     BodyPhysicsAt({0.3f, 0.6f}, MovingBody),
     Sampled,
     0,
     0.0f,
     0.0f,
     MovingBody},
    {"BodyVelocityAndInertiaElsewhere",
     ProbeBodyPhysics,
     {0.77f, 0.21f, 0.0f, 0.0f},
     Zero,
     Zero,
     Zero,
     BodyPhysicsAt({0.77f, 0.21f}, MovingBody),
     Sampled,
     0,
     0.0f,
     0.0f,
     MovingBody},
    {"FieldGradOfTheLargeBlur",
     ProbeFieldGrad,
     {0.5f, 0.5f, 0.3f, 0.65f},
     Zero,
     Zero,
     Zero,
     FieldGradAt({0.5f, 0.5f, 0.3f, 0.65f}, 2, CurvedMask),
     Sampled,
     2,
     0.0f,
     0.0f,
     CurvedMask},
    {"FieldGradOfTheMask",
     ProbeFieldGrad,
     {0.5f, 0.5f, 0.3f, 0.65f},
     Zero,
     Zero,
     Zero,
     FieldGradAt({0.5f, 0.5f, 0.3f, 0.65f}, 0, CurvedMask),
     Sampled,
     0,
     0.0f,
     0.0f,
     CurvedMask},
    {"FieldGradOfTheLuma",
     ProbeFieldGrad,
     {0.5f, 0.5f, 0.3f, 0.65f},
     Zero,
     Zero,
     Zero,
     FieldGradAt({0.5f, 0.5f, 0.3f, 0.65f}, 3, CurvedMask),
     Sampled,
     3,
     0.0f,
     0.0f,
     CurvedMask},
    // Colour, then the point and amount.
    {"Vol3DOfACurvedField",
     ProbeVol3D,
     SkyBlue,
     {0.5f, 0.5f, 0.8f, 0.0f},
     Zero,
     Zero,
     Vol3DAt(SkyBlue, {0.5f, 0.5f, 0.8f, 0.0f}, CurvedMask),
     Lighting,
     0,
     0.0f,
     0.0f,
     CurvedMask},
    {"Vol3DOfACurvedFieldElsewhere",
     ProbeVol3D,
     SkyBlue,
     {0.3f, 0.65f, 1.0f, 0.0f},
     Zero,
     Zero,
     Vol3DAt(SkyBlue, {0.3f, 0.65f, 1.0f, 0.0f}, CurvedMask),
     Lighting,
     0,
     0.0f,
     0.0f,
     CurvedMask},
    {"Vol3DOfANegligibleAmountKeepsTheColour",
     ProbeVol3D,
     SkyBlue,
     {0.5f, 0.5f, 0.001f, 0.0f},
     Zero,
     Zero,
     SkyBlue,
     FloatStep,
     0,
     0.0f,
     0.0f,
     CurvedMask},
    {"BrandScreenWithoutALogoKeepsTheColour",
     ProbeBrandScreen,
     Underneath,
     {0.125f / WideAspect, 0.875f, 0.0f, 0.0f},
     Zero,
     Zero,
     Underneath,
     FloatStep,
     0,
     0.0f,
     0.0f,
     LogoNotLoaded},
    // A logo of aspect 2 is 0.32 by 0.16 with a margin of 0.045; each point is a quarter of the
    // box in and half-way up unless said otherwise.
    {"BrandLogoTopLeft",
     ProbeBrandScreen,
     Underneath,
     {0.125f / WideAspect, 0.875f, 0.0f, 0.0f},
     Zero,
     Zero,
     BrandScreenAt(Underneath, {0.125f / WideAspect, 0.875f}, Logo(2.0f, 2.0f)),
     Sampled,
     0,
     0.0f,
     0.0f,
     Logo(2.0f, 2.0f)},
    {"BrandLogoTopRight",
     ProbeBrandScreen,
     Underneath,
     {(WideAspect - 0.285f) / WideAspect, 0.875f, 0.0f, 0.0f},
     Zero,
     Zero,
     BrandScreenAt(Underneath, {(WideAspect - 0.285f) / WideAspect, 0.875f}, Logo(3.0f, 2.0f)),
     Sampled,
     0,
     0.0f,
     0.0f,
     Logo(3.0f, 2.0f)},
    // Moved by a tenth of the width left and 0.05 up; 0.7 across and 0.2 up the box.
    {"BrandLogoBottomRightMovedAndHalfOpaque",
     ProbeBrandScreen,
     Underneath,
     {(0.9f * WideAspect - 0.141f) / WideAspect, 0.127f, 0.0f, 0.0f},
     Zero,
     Zero,
     BrandScreenAt(Underneath, {(0.9f * WideAspect - 0.141f) / WideAspect, 0.127f},
                   Logo(5.0f, 2.0f, 0.5f, {-0.1f, 0.05f})),
     Sampled,
     0,
     0.0f,
     0.0f,
     Logo(5.0f, 2.0f, 0.5f, {-0.1f, 0.05f})},
    // The middle of the box.
    {"BrandLogoBottomLeft",
     ProbeBrandScreen,
     Underneath,
     {0.205f / WideAspect, 0.125f, 0.0f, 0.0f},
     Zero,
     Zero,
     BrandScreenAt(Underneath, {0.205f / WideAspect, 0.125f}, Logo(4.0f, 2.0f)),
     Sampled,
     0,
     0.0f,
     0.0f,
     Logo(4.0f, 2.0f)},
    {"BrandLogoLeavesTheRestOfTheScreen",
     ProbeBrandScreen,
     Underneath,
     {0.5f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Underneath,
     FloatStep,
     0,
     0.0f,
     0.0f,
     Logo(4.0f, 2.0f)},
    // Aspect 20 would be 3.2 wide: shrunk to 92 % of the width, centred, 0.6 across and 0.3 up.
    {"BrandLogoTooWideIsShrunkToTheScreen",
     ProbeBrandScreen,
     Underneath,
     {0.592f, 0.5f - 0.0092f * WideAspect, 0.0f, 0.0f},
     Zero,
     Zero,
     BrandScreenAt(Underneath, {0.592f, 0.5f - 0.0092f * WideAspect}, Logo(6.0f, 20.0f)),
     Sampled,
     0,
     0.0f,
     0.0f,
     Logo(6.0f, 20.0f)},
    // Beside a text line the effect draws the logo itself: not even in the centre.
    {"BrandLogoWithTextIsNotOnTheScreen",
     ProbeBrandScreen,
     Underneath,
     {0.5f, 0.5f, 0.0f, 0.0f},
     Zero,
     Zero,
     Underneath,
     FloatStep,
     0,
     0.0f,
     0.0f,
     Logo(1.0f, 2.0f)},
    {"BrandTextFirstLine", ProbeBrandText, TextPoint, AlignedPoints, TextOrigin, Zero,
     BrandTextAt(0, TextPoint, AlignedPoints, TextOrigin), Sampled, 0},
    {"BrandTextSecondLine", ProbeBrandText, TextPoint, AlignedPoints, TextOrigin, Zero,
     BrandTextAt(1, TextPoint, AlignedPoints, TextOrigin), Sampled, 1},
    {"BrandTextBeyondTheLinesIsBlank", ProbeBrandText, TextPoint, AlignedPoints, TextOrigin, Zero,
     Zero, FloatStep, BrandLines},
    // Past the end of the line, left of a right-aligned line, above a centred one.
    {"BrandTextOutsideALineIsBlank",
     ProbeBrandText,
     {3.5f, 0.3f, 0.0f, 0.0f},
     {0.65f, 0.25f, 1.0f, 0.35f},
     TextOrigin,
     Zero,
     {0.0f, 0.0f, 0.0f, 3.0f},
     FloatStep,
     0},
    // What the wrapper hands over at Studio_3D 1: relief 0.9, edge 0.6, shadow 0.7; on the
    // rim's soft edge, so that the relit colour shows through it.
    {"Make3DOfAnOpaqueColour",
     ProbeMake3DPM,
     OpaqueEffect,
     {0.75f, 0.55f, 0.9f, 0.6f},
     {0.7f, 0.0f, 0.0f, 0.0f},
     Zero,
     Make3DAt(OpaqueEffect, {0.75f, 0.55f, 0.9f, 0.6f}, {0.7f, 0.0f, 0.0f, 0.0f}, StudioScene),
     Lumpy,
     0,
     0.0f,
     0.0f,
     StudioScene},
    // Studio_3D 0.5. Below alpha 0.25 the rim takes its colour from the picture just inside the
    // person, here where the input turns from blue-grey to red.
    {"Make3DOfAFaintColour",
     ProbeMake3DPM,
     FaintEffect,
     {0.65f, 0.5f, 0.45f, 0.3f},
     {0.35f, 0.0f, 0.0f, 0.0f},
     Zero,
     Make3DAt(FaintEffect, {0.65f, 0.5f, 0.45f, 0.3f}, {0.35f, 0.0f, 0.0f, 0.0f}, StudioScene),
     Lumpy,
     0,
     0.0f,
     0.0f,
     StudioScene},
    {"Make3DWithoutRimOrShadow",
     ProbeMake3DPM,
     OpaqueEffect,
     {0.5f, 0.5f, 0.5f, 0.0f},
     Zero,
     Zero,
     Make3DAt(OpaqueEffect, {0.5f, 0.5f, 0.5f, 0.0f}, Zero, StudioScene),
     Lighting,
     0,
     0.0f,
     0.0f,
     StudioScene},
    // Nothing but a faint colour: the shadow of the body up and to the left shows fully.
    {"Make3DShadowWithoutRim",
     ProbeMake3DPM,
     FaintEffect,
     {0.9f, 0.35f, 0.5f, 0.0f},
     {1.0f, 0.0f, 0.0f, 0.0f},
     Zero,
     Make3DAt(FaintEffect, {0.9f, 0.35f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, StudioScene),
     Lighting,
     0,
     0.0f,
     0.0f,
     StudioScene},
    {"RimTube3Smooth",
     ProbeRimTube3,
     {0.5f, 0.5f, 0.8f, 0.0f},
     RimDark,
     RimLight,
     RimSmooth,
     RimTubeAt({0.5f, 0.5f, 0.8f, 0.0f}, RimDark, RimLight, RimSmooth, StudioScene),
     Lighting,
     0,
     0.0f,
     0.0f,
     StudioScene},
    {"RimTube3Lumpy",
     ProbeRimTube3,
     {0.4f, 0.75f, 0.3f, 0.0f},
     RimDark,
     RimLight,
     RimLumpy,
     RimTubeAt({0.4f, 0.75f, 0.3f, 0.0f}, RimDark, RimLight, RimLumpy, StudioScene),
     Lumpy,
     0,
     0.0f,
     0.0f,
     StudioScene},
    {"RimTube3OfNoWidthIsTransparent",
     ProbeRimTube3,
     {0.5f, 0.5f, 0.001f, 0.0f},
     RimDark,
     RimLight,
     RimSmooth,
     Zero,
     FloatStep,
     0,
     0.0f,
     0.0f,
     StudioScene},
};

// The probe body as an effect of the family: SetupEffect assembles it like any effect's.
class LibraryProbeEffect : public FXBase {
public:
    LibraryProbeEffect() {
        SetupEffect(frameworktest::glsl::library_probe, fx::Relighting::None,
                    fx::MaterialRow::Fragment, fx::ScopePreset::FullFrameAlpha);
    }
};

class ShaderLibraryGLTest : public testsupport::StateKeepingGLTest {
protected:
    void SetUp() override {
        StateKeepingGLTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(probe.Build(effect));
        ASSERT_TRUE(target.Create(1, 1, GL_RGBA32F));
        input = frameworktest::UploadTexelGrid(InputPicture);
        whiteField = frameworktest::UploadTexelGrid(WhiteField);
        curvedField = frameworktest::UploadTexelGrid(CurvedField);
        physicsField = frameworktest::UploadTexelGrid(PhysicsField);
        brandText = frameworktest::UploadTexelGrid(BrandText);
        brandLogo = frameworktest::UploadTexelGrid(BrandLogo);
        ASSERT_TRUE(input.IsCreated() && whiteField.IsCreated() && curvedField.IsCreated() &&
                    physicsField.IsCreated() && brandText.IsCreated() && brandLogo.IsCreated());
        for (size_t i = 0; i < HistoryColours.size(); ++i)
            history[i] = headless::InputTexture::Create(headless::Image(1, 1, HistoryColours[i]));
    }

    void TearDown() override {
        probe.Release();
        target.Release();
        input.Release();
        whiteField.Release();
        curvedField.Release();
        physicsField.Release();
        brandText.Release();
        brandLogo.Release();
        for (headless::InputTexture& frame : history)
            frame.Release();
        StateKeepingGLTest::TearDown();
    }

    // Draws the probe over the 1x1 target and reads back its four floats.
    Vec4 Evaluate(const ProbeCase& c) {
        const ffglex::OffscreenTarget& maskField =
            c.scene.maskField == MaskField::Curved ? curvedField : whiteField;
        std::vector<frameworktest::TextureOnUnit> textures = {
            {InputUnit, input.ColourTexture()},
            {MaskFieldUnit, maskField.ColourTexture()},
            {PhysFieldUnit, physicsField.ColourTexture()},
            {BrandTextUnit, brandText.ColourTexture()},
            {BrandLogoUnit, brandLogo.ColourTexture()}};
        for (size_t i = 0; i < history.size(); ++i)
            textures.push_back({FirstHistoryUnit + static_cast<GLuint>(i), history[i].Name()});

        const std::vector<float> pixel = probe.Draw(target, textures, [&] { SetUniforms(c); });
        return Vec4{pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    void SetUniforms(const ProbeCase& c) {
        ffglex::GpuProgram& program = probe.Program();
        program.SetUniform1i("probe", c.probe);
        program.SetUniform4f("argA", c.a[0], c.a[1], c.a[2], c.a[3]);
        program.SetUniform4f("argB", c.b[0], c.b[1], c.b[2], c.b[3]);
        program.SetUniform4f("argC", c.c[0], c.c[1], c.c[2], c.c[3]);
        program.SetUniform4f("argD", c.d[0], c.d[1], c.d[2], c.d[3]);
        program.SetUniform1i("argInt", c.integer);
        program.SetUniform1f(fx::param::Scope, c.scope);
        program.SetUniform1f(fx::param::MaskSource, c.maskSource);
        const Scene& scene = c.scene;
        program.SetUniform1f(fx::param::LumaKey, scene.lumaKey);
        program.SetUniform1f(fx::param::Inertia, scene.inertia);
        program.SetUniform2f("maxUV", scene.maxUV[0], scene.maxUV[1]);
        program.SetUniform2f("resolution", scene.resolution[0], scene.resolution[1]);
        program.SetUniform1f("time", scene.time);
        program.SetUniform2f("fieldTexel", scene.fieldTexel[0], scene.fieldTexel[1]);
        program.SetUniform1i("inputTexture", static_cast<int>(InputUnit));
        program.SetUniform1i("maskField", static_cast<int>(MaskFieldUnit));
        program.SetUniform1i("physField", static_cast<int>(PhysFieldUnit));
        program.SetUniform1i("brandTex", static_cast<int>(BrandTextUnit));
        program.SetUniform1i("brandLogo", static_cast<int>(BrandLogoUnit));
        program.SetUniform1i("brandLines", BrandLines);
        for (size_t k = 0; k < BrandRows.size(); ++k) {
            const frameworktest::Vec4d& row = BrandRows[k];
            program.SetUniform4f("brandRow[" + std::to_string(k) + "]", static_cast<float>(row[0]),
                                 static_cast<float>(row[1]), static_cast<float>(row[2]),
                                 static_cast<float>(row[3]));
        }
        const Vec4 info = scene.brandLogoInfo;
        const Vec4 pos = scene.brandLogoPos;
        program.SetUniform4f("brandLogoInfo", info[0], info[1], info[2], info[3]);
        program.SetUniform4f("brandLogoPos", pos[0], pos[1], pos[2], pos[3]);
        for (int i = 0; i < 4; ++i)
            program.SetUniform1i("echoTex" + std::to_string(i),
                                 static_cast<int>(FirstHistoryUnit) + i);
    }

    LibraryProbeEffect effect;
    frameworktest::ProbeProgram probe;
    ffglex::OffscreenTarget target;
    ffglex::OffscreenTarget input;
    ffglex::OffscreenTarget whiteField;
    ffglex::OffscreenTarget curvedField;
    ffglex::OffscreenTarget physicsField;
    ffglex::OffscreenTarget brandText;
    ffglex::OffscreenTarget brandLogo;
    std::array<headless::InputTexture, 4> history;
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
