// The field targets as the frame makes them: kept while the field size stays, made again, from
// zero and cold, when it changes, and made again whole after a size GL refuses.
#include "FieldPassGLTest.h"
#include "GLInteger.h"
#include "StateKeepingGLTest.h"
#include "TexelGrid.h"
#include "targets/FieldTargets.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using frameworktest::ReadTexelGrid;
using frameworktest::TexelGrid;
using frameworktest::WriteTexelGrid;
using Outcome = fx::FieldTargets::Outcome;

class FieldTargetsGLTest : public testsupport::StateKeepingGLTest {
protected:
    // The targets are released first, while the base fixture's GL set-up is still in place.
    void TearDown() override {
        fields.Release();
        StateKeepingGLTest::TearDown();
    }

    // A target with the size and format it must have for a field of the test's size: the field
    // itself, the body grid (a quarter each way, rounded up) or the coarsest grid (an eighth).
    struct Sized {
        const ffglex::OffscreenTarget* target;
        int divisor;
        GLint format;
    };

    std::vector<Sized> MotionAndPhysics() const {
        return {{&fields.motionField.targets[0], 1, GL_RGBA16F},
                {&fields.motionField.targets[1], 1, GL_RGBA16F},
                {&fields.physics.field[0], 4, GL_RGBA16F},
                {&fields.physics.field[1], 4, GL_RGBA16F},
                {&fields.physics.velocity[0], 4, GL_RGBA16F},
                {&fields.physics.velocity[1], 4, GL_RGBA16F}};
    }

    std::vector<Sized> Every() const {
        std::vector<Sized> targets = MotionAndPhysics();
        targets.insert(targets.end(), {{&fields.mask, 1, GL_RGBA16F},
                                       {&fields.maskScratch, 1, GL_RGBA16F},
                                       {&fields.maskField.targets[0], 1, GL_RGBA16F},
                                       {&fields.maskField.targets[1], 1, GL_RGBA16F},
                                       {&fields.flow.signal[0].targets[0], 4, GL_R16F},
                                       {&fields.flow.signal[0].targets[1], 4, GL_R16F},
                                       {&fields.flow.signal[1].targets[0], 8, GL_R16F},
                                       {&fields.flow.signal[1].targets[1], 8, GL_R16F},
                                       {&fields.flow.coarseFlow, 8, GL_RG16F},
                                       {&fields.flow.bodyTensor[0], 4, GL_RGBA16F},
                                       {&fields.flow.bodyTensor[1], 4, GL_RG16F},
                                       {&fields.inertiaField, 32, GL_RG16F}});
        return targets;
    }

    static void ExpectSize(const Sized& sized, int width, int height) {
        EXPECT_TRUE(sized.target->IsCreated());
        EXPECT_EQ(sized.target->Width(), (width + sized.divisor - 1) / sized.divisor);
        EXPECT_EQ(sized.target->Height(), (height + sized.divisor - 1) / sized.divisor);
        EXPECT_EQ(sized.target->InternalFormat(), sized.format);
    }

    // The mask, motion and physics passes each count their own warm-up, so a change of size has to
    // reset all three.
    std::vector<fx::PingPong*> Cursors() {
        return {&fields.maskField.cursor, &fields.motionField.cursor, &fields.physics.cursor};
    }

    fx::FieldTargets fields;
};

// Every frame asks for the field size: the same size keeps the targets and the passes warm.
TEST_F(FieldTargetsGLTest, SameSizeKeepsEveryTargetAndTheWarmth) {
    ASSERT_EQ(fields.Ensure(48, 27, true, true), Outcome::Remade);
    std::vector<GLuint> textures;
    for (const Sized& sized : Every())
        textures.push_back(sized.target->ColourTexture());
    for (fx::PingPong* cursor : Cursors())
        frameworktest::SkipWarmup(*cursor);

    EXPECT_EQ(fields.Ensure(48, 27, true, true), Outcome::Kept);

    for (size_t i = 0; i < textures.size(); ++i)
        EXPECT_EQ(Every()[i].target->ColourTexture(), textures[i]) << i;
    for (fx::PingPong* cursor : Cursors())
        EXPECT_EQ(cursor->Warm(), 1.0f);
}

// A resize of the host's viewport changes the field height: motion and physics start from zero
// again, and every pass that keeps history runs cold for two frames.
TEST_F(FieldTargetsGLTest, NewSizeRemakesEveryTargetEmptyAndCold) {
    ASSERT_EQ(fields.Ensure(48, 27, true, true), Outcome::Remade);
    for (const Sized& sized : MotionAndPhysics())
        WriteTexelGrid(TexelGrid::Filled(sized.target->Width(), sized.target->Height(),
                                         {0.5f, -0.5f, 0.25f, 1.0f}),
                       *sized.target);
    for (fx::PingPong* cursor : Cursors())
        frameworktest::SkipWarmup(*cursor);

    ASSERT_EQ(fields.Ensure(48, 28, true, true), Outcome::Remade);

    EXPECT_EQ(fields.Width(), 48);
    EXPECT_EQ(fields.Height(), 28);
    for (const Sized& sized : Every())
        ExpectSize(sized, 48, 28);
    for (const Sized& sized : MotionAndPhysics())
        EXPECT_EQ(ReadTexelGrid(*sized.target).texels,
                  TexelGrid::Filled(sized.target->Width(), sized.target->Height(), {}).texels);
    for (fx::PingPong* cursor : Cursors()) {
        for (int frame = 0; frame < 2; ++frame) {
            EXPECT_EQ(cursor->Warm(), 0.0f) << frame;
            cursor->CountDown();
        }
        EXPECT_EQ(cursor->Warm(), 1.0f);
    }
}

struct Uses {
    const char* name;
    bool motion;
    bool inertia;
};

std::ostream& operator<<(std::ostream& out, const Uses& uses) {
    return out << uses.name;
}

// The parameter comes in through WithParamInterface because the base fixture is already a
// GoogleTest test; TestWithParam would bring in a second Test base.
class FieldTargetUsesGLTest : public FieldTargetsGLTest,
                              public ::testing::WithParamInterface<Uses> {};

// The mask and physics targets have to exist in all four combinations. Only the motion pair and
// the inertia target depend on the flags, and independently of each other.
TEST_P(FieldTargetUsesGLTest, MotionAndInertiaTargetsOnlyWhenUsed) {
    const Uses& uses = GetParam();
    ASSERT_EQ(fields.Ensure(48, 27, uses.motion, uses.inertia), Outcome::Remade);
    EXPECT_TRUE(fields.mask.IsCreated());
    EXPECT_TRUE(fields.maskScratch.IsCreated());
    EXPECT_TRUE(fields.maskField.Exists());
    EXPECT_TRUE(fields.physics.field[0].IsCreated() && fields.physics.field[1].IsCreated());
    EXPECT_TRUE(fields.physics.velocity[0].IsCreated() && fields.physics.velocity[1].IsCreated());
    EXPECT_EQ(fields.motionField.targets[0].IsCreated(), uses.motion);
    EXPECT_EQ(fields.motionField.targets[1].IsCreated(), uses.motion);
    EXPECT_EQ(fields.inertiaField.IsCreated(), uses.inertia);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, FieldTargetUsesGLTest,
    ::testing::Values(Uses{"Neither", false, false}, Uses{"MotionOnly", true, false},
                      Uses{"InertiaOnly", false, true}, Uses{"Both", true, true}),
    [](const ::testing::TestParamInfo<Uses>& info) { return std::string(info.param.name); });

// Says which side goes over the limit. The limit itself depends on the GL in use, so the test body
// asks for it and the case carries only a flag.
struct RefusedSize {
    const char* name;
    bool wide;
};

std::ostream& operator<<(std::ostream& out, const RefusedSize& size) {
    return out << size.name;
}

class FieldTargetRefusalGLTest : public FieldTargetsGLTest,
                                 public ::testing::WithParamInterface<RefusedSize> {};

// A size beyond GL's limit fails; the size held is forgotten, so even the size that worked before
// is made whole again on the next call rather than trusted.
TEST_P(FieldTargetRefusalGLTest, FailedSizeIsForgottenAndTheNextCallMakesAll) {
    const GLint largest = headless::GLInteger(GL_MAX_TEXTURE_SIZE);
    ASSERT_EQ(fields.Ensure(48, 27, true, true), Outcome::Remade);

    if (GetParam().wide)
        EXPECT_EQ(fields.Ensure(largest + 1, 27, true, true), Outcome::Failed);
    else
        EXPECT_EQ(fields.Ensure(48, largest + 1, true, true), Outcome::Failed);
    EXPECT_EQ(fields.Width(), 0);
    EXPECT_EQ(fields.Height(), 0);

    ASSERT_EQ(fields.Ensure(48, 27, true, true), Outcome::Remade);
    for (const Sized& sized : Every())
        ExpectSize(sized, 48, 27);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FieldTargetRefusalGLTest,
                         ::testing::Values(RefusedSize{"TooWide", true},
                                           RefusedSize{"TooTall", false}),
                         [](const ::testing::TestParamInfo<RefusedSize>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
