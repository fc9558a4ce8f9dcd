// The framework's pass programs: those every frame needs compiled with GL, only for what the
// effect uses; the reveal and blit programs on first use; all forgotten on release.
#include "FieldPassGLTest.h"
#include "StateKeepingGLTest.h"
#include "passes/PassPrograms.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Checks which pass programs exist at each point of their life, using the GL program id, where 0
// stands for no program. BuildForFrames comes first and compiles by the two flags given to
// FieldPrograms; EnsureReveal and EnsureBlit then add one program each, and Release brings the ids
// back to 0. The parameterised suite covers the flag combinations, while the plain tests follow
// one PassPrograms through first use, repeated use, release and rebuilding.
class PassProgramsGLTest : public testsupport::StateKeepingGLTest {
protected:
    // Releases before the base teardown, because deleting GL programs needs the context still
    // current. It also runs after a failed ASSERT, so a test may stop at any step.
    void TearDown() override {
        programs.Release();
        StateKeepingGLTest::TearDown();
    }

    fx::PassPrograms programs;
};

struct EffectUses {
    const char* name;
    bool motion;
    bool inertia;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const EffectUses& uses) {
    return out << uses.name;
}

class PassProgramsBuildGLTest : public PassProgramsGLTest,
                                public ::testing::WithParamInterface<EffectUses> {};

TEST_P(PassProgramsBuildGLTest, CompilesWhatEveryFrameOfTheEffectNeeds) {
    const EffectUses& uses = GetParam();
    ASSERT_TRUE(programs.BuildForFrames(frameworktest::FieldPrograms(uses.motion, uses.inertia)));

    for (const ffglex::GpuProgram* always :
         {&programs.mask, &programs.blur, &programs.blurStabiliser, &programs.narrowBlur,
          &programs.narrowBlurStabiliser, &programs.signal, &programs.flow, &programs.flowTensor,
          &programs.physics, &programs.inputStabiliser})
        EXPECT_NE(always->ProgramId(), 0u);
    // Comparing with the flag tests both directions: for MotionOnly, maskMotion must have an id
    // and inertia must not.
    EXPECT_EQ(programs.maskMotion.ProgramId() != 0, uses.motion);
    EXPECT_EQ(programs.inertia.ProgramId() != 0, uses.inertia);
    // An instance that never reveals motion or renders smaller never compiles these.
    EXPECT_EQ(programs.reveal.ProgramId(), 0u);
    EXPECT_EQ(programs.blit.ProgramId(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Effects, PassProgramsBuildGLTest,
    ::testing::Values(EffectUses{"Neither", false, false}, EffectUses{"MotionOnly", true, false},
                      EffectUses{"InertiaOnly", false, true}, EffectUses{"Both", true, true}),
    [](const ::testing::TestParamInfo<EffectUses>& info) { return std::string(info.param.name); });

TEST_F(PassProgramsGLTest, RevealAndBlitAreCompiledOnFirstUseAndKept) {
    ASSERT_TRUE(programs.BuildForFrames(frameworktest::FieldPrograms(true, true)));

    ASSERT_TRUE(programs.EnsureReveal());
    const GLuint reveal = programs.reveal.ProgramId();
    EXPECT_NE(reveal, 0u);
    // Compiling the reveal program must not bring the blit program with it.
    EXPECT_EQ(programs.blit.ProgramId(), 0u);
    ASSERT_TRUE(programs.EnsureBlit());
    const GLuint blit = programs.blit.ProgramId();
    EXPECT_NE(blit, 0u);

    // The second calls must succeed without replacing anything, so the ids noted above still have
    // to match.
    EXPECT_TRUE(programs.EnsureReveal());
    EXPECT_TRUE(programs.EnsureBlit());
    EXPECT_EQ(programs.reveal.ProgramId(), reveal);
    EXPECT_EQ(programs.blit.ProgramId(), blit);
}

// After ReleaseGL nothing is left, and the next initialisation and first use compile afresh.
TEST_F(PassProgramsGLTest, ReleaseForgetsEveryProgram) {
    ASSERT_TRUE(programs.BuildForFrames(frameworktest::FieldPrograms(true, true)));
    ASSERT_TRUE(programs.EnsureReveal());
    ASSERT_TRUE(programs.EnsureBlit());
    // Noted now because the id reads 0 after Release, and glIsProgram below needs the old name.
    const GLuint mask = programs.mask.ProgramId();

    programs.Release();

    for (const ffglex::GpuProgram* program :
         {&programs.mask, &programs.maskMotion, &programs.blur, &programs.blurStabiliser,
          &programs.narrowBlur, &programs.narrowBlurStabiliser, &programs.signal, &programs.flow,
          &programs.flowTensor, &programs.physics, &programs.inputStabiliser, &programs.inertia,
          &programs.inertiaFinish, &programs.reveal, &programs.blit})
        EXPECT_EQ(program->ProgramId(), 0u);
    // An id of 0 only shows that the wrapper forgot its program; this asks GL whether the program
    // itself is gone.
    EXPECT_EQ(glIsProgram(mask), GL_FALSE);
    ASSERT_TRUE(programs.BuildForFrames(frameworktest::FieldPrograms(false, false)));
    EXPECT_TRUE(programs.EnsureReveal());
    EXPECT_NE(programs.reveal.ProgramId(), 0u);
}

} // namespace
