// Body physics, its flow and the inertia pre-filter run by the framework's own passes on its field
// targets, from hand-made mask fields and physics states, and from a moving body made by the mask
// passes. The physics lives on the body grid, a quarter of the field each way.
#include "FieldPassGLTest.h"
#include "LibraryFieldReference.h"
#include "TexelGrid.h"
#include "fields/FlowPasses.h"
#include "fields/MaskFieldPasses.h"
#include "fields/PhysicsPasses.h"
#include "frame/FrameClocks.h"

#include "KeyedFigure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using frameworktest::FieldPassGLTest;
using frameworktest::LargestDifference;
using frameworktest::ReadTexelGrid;
using frameworktest::SkipWarmup;
using frameworktest::Texel;
using frameworktest::TexelGrid;
using frameworktest::WriteTexelGrid;

constexpr float Sixtieth = 1.0f / 60.0f;
constexpr float Fifteenth = 1.0f / 15.0f;

// Largest difference in units of what 16-bit floats keep: 11 significant bits are 1e-3 of a
// value, and below 0.02 the rounding of the hand-made inputs (up to 2e-5) counts as much.
double LargestHalfFloatError(const TexelGrid& actual, const TexelGrid& expected,
                             const std::array<bool, 4>& channels) {
    if (actual.width != expected.width || actual.height != expected.height)
        return std::numeric_limits<double>::infinity();
    double largest = 0.0;
    for (size_t i = 0; i < actual.texels.size(); ++i)
        for (size_t c = 0; c < 4; ++c)
            if (channels[c])
                largest = std::max(largest, std::fabs(actual.texels[i][c] - expected.texels[i][c]) /
                                                (1e-3 * std::fabs(expected.texels[i][c]) + 2e-5));
    return largest;
}

// The field's passes of one frame from the mask on: blur and stabiliser, signal, flow, physics.
void RunBodyFrame(const fx::PassContext& context, fx::PassPrograms& programs,
                  fx::FieldTargets& fields, float blendFloor, float step, float inertia) {
    fx::RunMaskBlurAndStabiliser(context, programs, fields, blendFloor, true);
    fx::RunSignalPyramid(context, programs, fields);
    fx::RunFlow(context, programs, fields, step);
    fx::RunPhysics(context, programs, fields, step, inertia);
}

class PhysicsGLTest : public FieldPassGLTest {
protected:
    // The field; the body grid is Size / 4.
    static constexpr int Size = 16;
    static constexpr int Body = Size / 4;

    void SetUp() override {
        FieldPassGLTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(fields.Ensure(Size, Size, false, true), fx::FieldTargets::Outcome::Remade);
    }

    // One frame from the given newest and previous mask fields and previous state; the pair
    // flips once.
    void Step(const TexelGrid& maskField, const TexelGrid& maskFieldBefore,
              const TexelGrid& physics, const TexelGrid& velocity, float step, float inertia) {
        WriteTexelGrid(maskField, fields.maskField.Newest());
        WriteTexelGrid(maskFieldBefore, fields.maskField.Next());
        WriteTexelGrid(physics, fields.physics.NewestField());
        WriteTexelGrid(velocity, fields.physics.NewestVelocity());
        const int newest = fields.physics.cursor.Newest();
        fx::RunPhysics(Passes(), programs, fields, step, inertia);
        EXPECT_EQ(fields.physics.cursor.Newest(), 1 - newest);
    }

    TexelGrid Physics() const { return ReadTexelGrid(fields.physics.NewestField()); }
    TexelGrid Velocity() const { return ReadTexelGrid(fields.physics.NewestVelocity()); }
};

// An even mask field: no structure, so no flow, and the previous signal equal to this one.
struct EvenBody {
    float inside;
    float brightness = 0.5f;

    TexelGrid MaskField(int size) const {
        return TexelGrid::Filled(size, size, {inside, inside, inside, brightness});
    }
};

// The spring's state: its velocity, and the body velocity that pushed it in the previous frame.
TexelGrid SpringState(int size, std::array<float, 2> springVelocity,
                      std::array<float, 2> bodyVelocity) {
    return TexelGrid::Filled(
        size, size, {springVelocity[0], springVelocity[1], bodyVelocity[0], bodyVelocity[1]});
}

struct KeepCase {
    const char* name;
    float step;
    float inside;
    float keep;
};

std::ostream& operator<<(std::ostream& out, const KeepCase& c) {
    return out << c.name;
}

class PhysicsKeepGLTest : public PhysicsGLTest, public ::testing::WithParamInterface<KeepCase> {};

// Without new flow the body's velocity persists from its neighbours and itself, fading with rate
// 4 per second outside the body and 1.5 inside.
TEST_P(PhysicsKeepGLTest, BodyVelocityFadesByKeepPerFrame) {
    const KeepCase& c = GetParam();
    SkipWarmup(fields.physics.cursor);
    const EvenBody body{c.inside};

    Step(body.MaskField(Size), body.MaskField(Size),
         TexelGrid::Filled(Body, Body, {0.5f, -0.25f, 0.0f, 0.0f}),
         SpringState(Body, {0.0f, 0.0f}, {0.5f, -0.25f}), c.step, 1.0f);

    const TexelGrid expected =
        TexelGrid::Filled(Body, Body, {0.5f * c.keep, -0.25f * c.keep, 0.0f, 0.0f});
    EXPECT_LE(LargestHalfFloatError(Physics(), expected, {true, true, false, false}), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Keeps, PhysicsKeepGLTest,
    ::testing::Values(KeepCase{"OutsideAtSixtyFramesPerSecond", Sixtieth, 0.0f, 0.936f},
                      KeepCase{"InsideAtSixtyFramesPerSecond", Sixtieth, 1.0f, 0.9753f},
                      KeepCase{"OutsideAtFifteenFramesPerSecond", Fifteenth, 0.0f, 0.7659f},
                      KeepCase{"InsideAtFifteenFramesPerSecond", Fifteenth, 1.0f, 0.9048f}),
    [](const ::testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.name); });

struct SpringCase {
    const char* name;
    float step;
    float inertia;
    // Body velocity and displacement of the previous frame, the spring's velocity and the body
    // velocity of the frame before.
    Texel physics;
    std::array<float, 2> springVelocity;
    std::array<float, 2> bodyVelocityBefore;
    // Body velocity and displacement, then spring velocity, after the frame.
    Texel expectedPhysics;
    std::array<float, 2> expectedSpringVelocity;
};

std::ostream& operator<<(std::ostream& out, const SpringCase& c) {
    return out << c.name;
}

class PhysicsSpringGLTest : public PhysicsGLTest,
                            public ::testing::WithParamInterface<SpringCase> {};

// Inside an even body (keep 0.9753 at 1/60 s): the spring of stiffness 101 and damping 7.035
// steps semi-implicitly, driven by 3 x Inertia x the acceleration of the body between the two
// previous frames, and keeps the body velocity that pushed it.
TEST_P(PhysicsSpringGLTest, SpringStepsFromThePreviousState) {
    const SpringCase& c = GetParam();
    SkipWarmup(fields.physics.cursor);
    const EvenBody inside{1.0f};

    Step(inside.MaskField(Size), inside.MaskField(Size), TexelGrid::Filled(Body, Body, c.physics),
         SpringState(Body, c.springVelocity, c.bodyVelocityBefore), c.step, c.inertia);

    EXPECT_LE(LargestHalfFloatError(Physics(), TexelGrid::Filled(Body, Body, c.expectedPhysics),
                                    {true, true, true, true}),
              1.0);
    const Texel expectedVelocity = {c.expectedSpringVelocity[0], c.expectedSpringVelocity[1],
                                    c.physics[0], c.physics[1]};
    EXPECT_LE(LargestHalfFloatError(Velocity(), TexelGrid::Filled(Body, Body, expectedVelocity),
                                    {true, true, true, true}),
              1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Springs, PhysicsSpringGLTest,
    ::testing::Values(
        SpringCase{"DisplacedSpringPullsBack",
                   Sixtieth,
                   1.0f,
                   {0.0f, 0.0f, 0.05f, -0.05f},
                   {0.0f, 0.0f},
                   {0.0f, 0.0f},
                   {0.0f, 0.0f, 0.048597f, -0.048597f},
                   {-0.084167f, 0.084167f}},
        SpringCase{"MovingSpringIsDamped",
                   Sixtieth,
                   1.0f,
                   {0.0f, 0.0f, 0.0f, 0.0f},
                   {1.0f, -1.0f},
                   {0.0f, 0.0f},
                   {0.0f, 0.0f, 0.014713f, -0.014713f},
                   {0.882751f, -0.882751f}},
        SpringCase{"DisplacementStopsAtTheLimit",
                   Sixtieth,
                   1.0f,
                   {0.0f, 0.0f, 0.079f, -0.079f},
                   {10.0f, -10.0f},
                   {0.0f, 0.0f},
                   {0.0f, 0.0f, 0.08f, -0.08f},
                   {8.694531f, -8.694531f}},
        // The body slowed from (0.5625, -0.28125) to (0.5, -0.25) in 1/60 s: an acceleration of
        // (-3.75, 1.875) uv/s^2 pushes the spring the other way, three times Inertia as hard.
        SpringCase{"BodyAccelerationDrivesTheSpring",
                   Sixtieth,
                   2.0f,
                   {0.5f, -0.25f, 0.0f, 0.0f},
                   {0.0f, 0.0f},
                   {0.5625f, -0.28125f},
                   {0.487655f, -0.243828f, 0.00625f, -0.003125f},
                   {0.375f, -0.1875f}},
        SpringCase{"InertiaZeroLeavesTheSpringAlone",
                   Sixtieth,
                   0.0f,
                   {0.5f, -0.25f, 0.0f, 0.0f},
                   {0.0f, 0.0f},
                   {0.5625f, -0.28125f},
                   {0.487655f, -0.243828f, 0.0f, 0.0f},
                   {0.0f, 0.0f}},
        // From 5 to 4 uv/s in 1/15 s would be -15 uv/s^2; the spring feels -6.
        SpringCase{"AccelerationIsHeldToSix",
                   Fifteenth,
                   0.5f,
                   {4.0f, 4.0f, 0.0f, 0.0f},
                   {0.0f, 0.0f},
                   {5.0f, 5.0f},
                   {3.619349f, 3.619349f, 0.04f, 0.04f},
                   {0.6f, 0.6f}}),
    [](const ::testing::TestParamInfo<SpringCase>& info) { return std::string(info.param.name); });

// During the two cold frames the state written is zero whatever the previous one held.
TEST_F(PhysicsGLTest, ColdFramesWriteRest) {
    const TexelGrid maskField = TexelGrid::Filled(Size, Size, {0.2f, 0.6f, 0.1f, 0.3f});
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        Step(maskField, TexelGrid::Filled(Size, Size, {}),
             TexelGrid::Filled(Body, Body, {0.3f, -0.2f, 0.05f, 0.05f}),
             TexelGrid::Filled(Body, Body, {1.0f, 1.0f, 0.5f, 0.5f}), Sixtieth, 2.0f);
        EXPECT_EQ(Physics().texels, TexelGrid::Filled(Body, Body, {}).texels);
        EXPECT_EQ(Velocity().texels, TexelGrid::Filled(Body, Body, {}).texels);
    }
}

// A soft bright disc: what the mask field of a keyed body looks like.
TexelGrid SoftDisc(int width, int height, double centreX, double centreY, double radius) {
    return TexelGrid::FromFunction(width, height, [=](double u, double v) {
        const double distance = std::hypot(u * width - centreX, v * height - centreY);
        const float inside = static_cast<float>(
            frameworktest::glsl::Smoothstep(radius + 2.0, radius - 2.0, distance));
        return Texel{inside, inside, inside, 0.2f + 0.6f * inside};
    });
}

// A body that stands still from the very first frame never moves: zero stays zero through the
// cold frames and long after.
TEST_F(PhysicsGLTest, StillBodyStaysAtRest) {
    ASSERT_EQ(fields.Ensure(64, 64, false, false), fx::FieldTargets::Outcome::Remade);
    const TexelGrid body = SoftDisc(64, 64, 32.0, 32.0, 16.0);
    WriteTexelGrid(body, fields.maskField.Newest());
    WriteTexelGrid(body, fields.maskField.Next());
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        fx::RunSignalPyramid(Passes(), programs, fields);
        fx::RunFlow(Passes(), programs, fields, Sixtieth);
        fx::RunPhysics(Passes(), programs, fields, Sixtieth, 2.0f);
        EXPECT_EQ(Physics().texels, TexelGrid::Filled(16, 16, {}).texels);
        EXPECT_EQ(Velocity().texels, TexelGrid::Filled(16, 16, {}).texels);
    }
}

struct FlowCase {
    const char* name;
    // Soft mask (g) of the newest mask field at u, and of the previous frame.
    double (*now)(double u);
    double (*before)(double u);
    // Body velocity in x at the middle of the field; y stays 0.
    float velocity;
    double tolerance;
};

std::ostream& operator<<(std::ostream& out, const FlowCase& c) {
    return out << c.name;
}

class PhysicsFlowGLTest : public PhysicsGLTest, public ::testing::WithParamInterface<FlowCase> {};

// A field 384 texels wide (a body grid of 96) that changes along x only: the flow of the previous
// signal to this one, then the body velocity the physics takes from it.
TEST_P(PhysicsFlowGLTest, FlowNeedsStructure) {
    const FlowCase& c = GetParam();
    constexpr int Width = 384;
    constexpr int Height = 32;
    ASSERT_EQ(fields.Ensure(Width, Height, false, false), fx::FieldTargets::Outcome::Remade);
    SkipWarmup(fields.physics.cursor);
    const auto field = [](double (*soft)(double)) {
        return TexelGrid::FromFunction(Width, Height, [soft](double u, double) {
            const float value = static_cast<float>(soft(u));
            return Texel{value, value, value, 0.0f};
        });
    };
    for (const TexelGrid& maskField : {field(c.before), field(c.now)}) {
        WriteTexelGrid(maskField, fields.maskField.Newest());
        fx::RunSignalPyramid(Passes(), programs, fields);
    }
    fx::RunFlow(Passes(), programs, fields, Sixtieth);
    const int bodyWidth = fields.LevelWidth(fx::FieldTargets::BodyLevel);
    const int bodyHeight = fields.LevelHeight(fx::FieldTargets::BodyLevel);
    Step(field(c.now), field(c.before), TexelGrid::Filled(bodyWidth, bodyHeight, {}),
         TexelGrid::Filled(bodyWidth, bodyHeight, {}), Sixtieth, 1.0f);

    const TexelGrid physics = Physics();
    for (int x = bodyWidth / 2 - 2; x < bodyWidth / 2 + 2; ++x) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(physics.At(x, bodyHeight / 2)[0], c.velocity, c.tolerance);
        EXPECT_NEAR(physics.At(x, bodyHeight / 2)[1], 0.0f, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, PhysicsFlowGLTest,
    ::testing::Values(
        // The whole picture brightens: no gradient, nothing to follow.
        FlowCase{"FlatFieldBrightening", [](double) { return 0.6; }, [](double) { return 0.4; },
                 0.0f, 1e-6},
        // A faint slope whose shift would read as about 2 uv/s: far too little structure (tr
        // about 6e-4, below 20) to be trusted.
        FlowCase{"FaintSlopeIsIgnored", [](double u) { return 0.01 * u; },
                 [](double u) { return 0.01 * u - 0.001; }, 0.0f, 1e-6},
        // An edge of slope 8 moving right by 0.01 uv in 1/60 s: 0.6 uv/s, recovered by the flow
        // (the finer level takes up what regularisation left of the coarser one's) and taken at
        // 0.6 of full confidence.
        FlowCase{"EdgeMovingRightFlowsRight",
                 [](double u) { return std::clamp((u - 0.5) * 8.0 + 0.5, 0.0, 1.0); },
                 [](double u) { return std::clamp((u + 0.01 - 0.5) * 8.0 + 0.5, 0.0, 1.0); },
                 0.6f * 0.6f, 0.01}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

// A keyed body crossing the picture fast (2.5 uv/s) and stopping dead, its mask field made by the
// framework's mask passes: the spring swings but never beyond 0.08 uv.
TEST_F(PhysicsGLTest, FastBodyNeverDisplacesBeyondTheLimit) {
    constexpr int FieldWidth = 48;
    constexpr int FieldHeight = 24;
    ASSERT_EQ(fields.Ensure(FieldWidth, FieldHeight, false, false),
              fx::FieldTargets::Outcome::Remade);
    const float floor = fx::StabiliserBlendFloor(0.8f, Sixtieth);
    const ffglex::OffscreenTarget& picture =
        Picture(TexelGrid::Filled(FieldWidth * 2, FieldHeight * 2, {}));
    double largest = 0.0;
    for (int frame = 0; frame < 60; ++frame) {
        // Two field texels a frame for 16 frames, then still.
        const double centre = 8.0 + 2.0 * std::min(frame, 16);
        const TexelGrid body =
            TexelGrid::FromFunction(FieldWidth * 2, FieldHeight * 2, [centre](double u, double v) {
                const double distance =
                    std::hypot(u * FieldWidth - centre, (v - 0.5) * FieldHeight);
                return distance < 6.0 ? Texel{0.9f, 0.8f, 0.7f, 1.0f} : Texel{};
            });
        WriteTexelGrid(body, picture);
        fx::RunMaskPass(Passes(), programs, fields, {picture.ColourTexture(), 1.0f, 1.0f},
                        fx::MaskFromAlpha, 0.12f, nullptr);
        RunBodyFrame(Passes(), programs, fields, floor, Sixtieth, 2.0f);
        for (const Texel& texel : Physics().texels)
            largest = std::max({largest, std::fabs(static_cast<double>(texel[2])),
                                std::fabs(static_cast<double>(texel[3]))});
    }
    // The limit as a 16-bit float holds it: 0.0800171.
    EXPECT_LE(largest, 0.08002);
    // The body did drive the spring hard.
    EXPECT_GT(largest, 0.04);
}

// Over the body grid's texels well inside the body: the mean body velocity in x, and the mean,
// spread and steepest change between neighbours of the displacement in x that the effect reads.
struct BodyMotion {
    double velocity = 0.0;
    double displacement = 0.0;
    double displacementSpread = 0.0;
    // uv of displacement per uv across the picture, as the effect moves the picture (held to a
    // length of 0.02 and quiet at rest): at Inertia 1 a steepness s stretches the lines 1 / (1 - s)
    // times.
    double steepest = 0.0;
};

// The displacement in x the effect applies at Inertia 1.
double Applied(const frameworktest::Sample4& lowPassed) {
    const double length = std::hypot(lowPassed[0], lowPassed[1]);
    const double limit = length > 0.02 ? 0.02 / length : 1.0;
    return lowPassed[0] * limit * frameworktest::glsl::Smoothstep(0.0015, 0.005, length);
}

BodyMotion MeasureBody(const TexelGrid& physics, const TexelGrid& inertia, const TexelGrid& mask) {
    const auto inside = [&](int x, int y) {
        return mask.Sample((x + 0.5) / physics.width, (y + 0.5) / physics.height)[1] >= 0.95;
    };
    // The effect reads the low-passed displacement bilinearly, wherever it is.
    const auto applied = [&](int x, int y) {
        return Applied(inertia.Sample((x + 0.5) / physics.width, (y + 0.5) / physics.height));
    };
    double count = 0.0, velocity = 0.0, displacement = 0.0, squares = 0.0, steepest = 0.0;
    for (int y = 0; y < physics.height; ++y) {
        for (int x = 0; x < physics.width; ++x) {
            if (!inside(x, y))
                continue;
            count += 1.0;
            velocity += physics.At(x, y)[0];
            const double d = applied(x, y);
            displacement += d;
            squares += d * d;
            if (x + 1 < physics.width && inside(x + 1, y))
                steepest = std::max(steepest, std::fabs(applied(x + 1, y) - d) * physics.width);
            if (y + 1 < physics.height && inside(x, y + 1))
                steepest = std::max(steepest, std::fabs(applied(x, y + 1) - d) * physics.height);
        }
    }
    if (count == 0.0)
        return {};
    const double mean = displacement / count;
    return {velocity / count, mean, std::sqrt(std::max(0.0, squares / count - mean * mean)),
            steepest};
}

struct Slide {
    double pixelsPerFrame;
    // Largest spread of the displacement over the body in any frame. A line period of the
    // engraving at its default 140 lines is 0.007 of the picture; the effect sees the spread
    // low-passed over a disc.
    double largestSpread;
};

std::ostream& operator<<(std::ostream& out, const Slide& slide) {
    return out << slide.pixelsPerFrame << " px a frame";
}

class TranslatedBodyGLTest : public FieldPassGLTest, public ::testing::WithParamInterface<Slide> {};

// A keyed oval with a fine photo-like texture slides right across a 640x360 picture at a steady
// speed (pixels a frame), then stops, through the framework's own mask passes on the full
// 480-wide field: the body velocity follows the motion, the displacement lags while it moves and
// overshoots when it stops, and all the while it is nearly the same across the body, so the
// lines it carries stay parallel.
TEST_P(TranslatedBodyGLTest, MovesAsOnePieceWithLagAndOvershoot) {
    const double pixelsPerFrame = GetParam().pixelsPerFrame;
    constexpr int Width = 640;
    constexpr int Height = 360;
    constexpr int FieldWidth = 480;
    constexpr int FieldHeight = 270;
    ASSERT_EQ(fields.Ensure(FieldWidth, FieldHeight, false, true),
              fx::FieldTargets::Outcome::Remade);
    const float floor = fx::StabiliserBlendFloor(0.8f, Sixtieth);
    const ffglex::OffscreenTarget& picture = Picture(TexelGrid::Filled(Width, Height, {}));
    constexpr int StillFrames = 3;
    constexpr int MovingFrames = 16;
    constexpr int StoppedFrames = 40;
    const double truth = pixelsPerFrame / Width * 60.0;
    double lag = 0.0;
    double overshoot = 0.0;
    double largestSpread = 0.0;
    BodyMotion last;
    for (int frame = 0; frame < StillFrames + MovingFrames + StoppedFrames; ++frame) {
        SCOPED_TRACE(frame);
        const int moved = std::clamp(frame - StillFrames + 1, 0, MovingFrames);
        const double centreX = Width * 0.25 + pixelsPerFrame * moved;
        const TexelGrid body = TexelGrid::FromFunction(Width, Height, [&](double u, double v) {
            const headless::FigureSample figure =
                headless::KeyedFigureAt(u * Width - centreX, (v - 0.5) * Height, Height, 2.0);
            const auto alpha = static_cast<float>(figure.alpha);
            const auto light = static_cast<float>(figure.grey);
            return Texel{light * alpha, light * alpha, light * alpha, alpha};
        });
        WriteTexelGrid(body, picture);
        fx::RunMaskPass(Passes(), programs, fields, {picture.ColourTexture(), 1.0f, 1.0f},
                        fx::MaskFromAlpha, 0.12f, nullptr);
        RunBodyFrame(Passes(), programs, fields, floor, Sixtieth, 1.0f);
        fx::RunInertiaPrefilter(Passes(), programs, fields);
        last = MeasureBody(ReadTexelGrid(fields.physics.NewestField()),
                           ReadTexelGrid(fields.inertiaField),
                           ReadTexelGrid(fields.maskField.Newest()));
        largestSpread = std::max(largestSpread, last.displacementSpread);
        if (moved == MovingFrames && frame - StillFrames + 1 == MovingFrames) {
            EXPECT_NEAR(last.velocity, truth, 0.2 * truth) << "after moving";
        }
        if (moved < MovingFrames)
            lag = std::min(lag, last.displacement);
        else
            overshoot = std::max(overshoot, last.displacement);
    }
    EXPECT_LT(lag, -0.01);
    EXPECT_GT(overshoot, 0.01);
    // Settling: the swing 40 frames after the stop is a fraction of the overshoot.
    EXPECT_LT(std::fabs(last.displacement), 0.5 * overshoot);
    EXPECT_LT(largestSpread, GetParam().largestSpread);
}

INSTANTIATE_TEST_SUITE_P(Speeds, TranslatedBodyGLTest,
                         ::testing::Values(Slide{1.0, 0.005}, Slide{3.0, 0.005}, Slide{8.0, 0.01},
                                           Slide{16.0, 0.025}),
                         [](const ::testing::TestParamInfo<Slide>& info) {
                             return std::to_string(static_cast<int>(info.param.pixelsPerFrame)) +
                                    "PixelsAFrame";
                         });

class InertiaPrefilterGLTest : public FieldPassGLTest {
protected:
    // A 320 x 180 picture: a field of 320 x 180 texels has a body grid of 80 x 45, and the
    // low-pass goes to a grid of 10 x 6.
    static constexpr int FieldWidth = 320;
    static constexpr int FieldHeight = 180;
    static constexpr int BodyWidth = 80;
    static constexpr int BodyHeight = 45;
    static constexpr int LowPassWidth = 10;
    static constexpr int LowPassHeight = 6;
    void SetUp() override {
        FieldPassGLTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(fields.Ensure(FieldWidth, FieldHeight, false, true),
                  fx::FieldTargets::Outcome::Remade);
    }

    // The body covers the field where body(u, v); the displacement is d where displaced(u, v)
    // and 0 elsewhere.
    TexelGrid LowPass(bool (*body)(double u, double v), bool (*displaced)(double u, double v),
                      Texel d) {
        WriteTexelGrid(TexelGrid::FromFunction(FieldWidth, FieldHeight,
                                               [body](double u, double v) {
                                                   const float m = body(u, v) ? 1.0f : 0.0f;
                                                   return Texel{m, m, m, 0.5f};
                                               }),
                       fields.maskField.Newest());
        WriteTexelGrid(TexelGrid::FromFunction(BodyWidth, BodyHeight,
                                               [displaced, d](double u, double v) {
                                                   return displaced(u, v) ? d : Texel{};
                                               }),
                       fields.physics.NewestField());
        fx::RunInertiaPrefilter(Passes(), programs, fields);
        return ReadTexelGrid(fields.inertiaField);
    }

    static bool Everywhere(double, double) { return true; }
    static bool LeftHalf(double u, double) { return u < 0.5; }
};

TEST_F(InertiaPrefilterGLTest, EvenDisplacementPassesUnchanged) {
    const TexelGrid lowPassed = LowPass(Everywhere, Everywhere, {0.5f, 0.5f, 0.03f, -0.02f});
    EXPECT_LE(LargestDifference(lowPassed, TexelGrid::Filled(LowPassWidth, LowPassHeight,
                                                             {0.03f, -0.02f, 0.0f, 1.0f})),
              5e-5);
}

// Weighted by the body's coverage, the body's displacement holds up to its edge, where a plain
// low-pass would fade it into the still background.
TEST_F(InertiaPrefilterGLTest, BodyMovesAsOnePieceUpToItsEdge) {
    const TexelGrid lowPassed = LowPass(LeftHalf, LeftHalf, {0.5f, 0.5f, 0.03f, -0.02f});
    for (int y = 0; y < LowPassHeight; ++y) {
        for (int x = 0; x < LowPassWidth / 2; ++x) {
            SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
            // The background weighs 0.001 a tap against the body's 1; taps on the edge read the
            // displacement blended with the background's.
            EXPECT_NEAR(lowPassed.At(x, y)[0], 0.03f, 0.03f * 0.02f);
            EXPECT_NEAR(lowPassed.At(x, y)[1], -0.02f, 0.02f * 0.02f);
        }
    }
}

// Over a whole frame that moves in two halves, the low-pass spreads the step over the picture:
// a Gaussian of sigma one picture height moves about 1 / sqrt(2 pi) = 0.4 of the step per picture
// height across the edge (its taps beyond the picture read the edge, which steepens it a little).
TEST_F(InertiaPrefilterGLTest, StepBetweenTwoHalvesIsSpreadOverThePicture) {
    constexpr float Step = 0.03f;
    const TexelGrid lowPassed = LowPass(Everywhere, LeftHalf, {0.5f, 0.5f, Step, 0.0f});
    double steepest = 0.0;
    for (int y = 0; y < LowPassHeight; ++y)
        for (int x = 0; x + 1 < LowPassWidth; ++x)
            steepest = std::max(steepest, std::fabs(static_cast<double>(lowPassed.At(x + 1, y)[0]) -
                                                    lowPassed.At(x, y)[0]) *
                                              LowPassWidth);
    EXPECT_LT(steepest, Step);
    EXPECT_GT(lowPassed.At(0, LowPassHeight / 2)[0], 0.5f * Step);
    EXPECT_LT(lowPassed.At(LowPassWidth - 1, LowPassHeight / 2)[0], 0.5f * Step);
}

} // namespace
