// Every field pass as a host would feel it: the host's framebuffers are bound again afterwards,
// no program or texture is left bound, and the blit stretches its picture with linear filtering.
#include "FieldPassGLTest.h"
#include "GLStateSnapshot.h"
#include "TexelGrid.h"
#include "fields/FlowPasses.h"
#include "fields/InputStabiliser.h"
#include "fields/MaskFieldPasses.h"
#include "fields/MotionPasses.h"
#include "fields/PhysicsPasses.h"
#include "passes/PassDraw.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using frameworktest::FieldPassGLTest;
using frameworktest::ReadTexelGrid;
using frameworktest::Texel;
using frameworktest::TexelGrid;

// The field targets, the target pairs and the input picture share this size, so each pass reads
// and writes textures of matching dimensions.
constexpr int Size = 16;

// Names a pass so that one parameterised test can run them all. A new pass needs a value here, a
// case in Run and an entry in the Passes list; without the case, Run draws nothing, as its switch
// has no default.
enum class PassKind {
    InputStabiliser,
    MotionReveal,
    Mask,
    MaskWithMotion,
    MaskBlurAndStabiliser,
    SignalPyramid,
    Flow,
    Physics,
    InertiaPrefilter,
};

class PassDrawGLTest : public FieldPassGLTest {
protected:
    void SetUp() override {
        FieldPassGLTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so this one has to
        // stop by itself before it touches GL objects.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(fields.Ensure(Size, Size, true, true), fx::FieldTargets::Outcome::Remade);
        // Pair and Picture return references and only their addresses are kept, so the fixture
        // does not own these targets. They stay null if SetUp fails, but googletest then skips the
        // test body.
        stabilised = &Pair(Size, Size, GL_RGBA8);
        reveal = &Pair(Size, Size, GL_RGBA8);
        picture = &Picture(TexelGrid::Filled(Size, Size, {0.2f, 0.4f, 0.6f, 1.0f}));
    }

    void Run(PassKind pass, const fx::PassContext& context) {
        // The picture fills its whole texture, hence a share of 1 on both axes; a padded texture
        // would pass less, such as 0.5 for a picture half as wide.
        const fx::FieldPicture whole{picture->ColourTexture(), 1.0f, 1.0f};
        switch (pass) {
        case PassKind::InputStabiliser:
            fx::RunInputStabiliser(context, programs, *stabilised, picture->ColourTexture(), 0.28f);
            break;
        case PassKind::MotionReveal:
            fx::RunMotionReveal(context, programs, *stabilised, *reveal, 0.074f, 0.92f);
            break;
        case PassKind::Mask:
            fx::RunMaskPass(context, programs, fields, whole, fx::MaskFromLumaKey, 0.12f, nullptr);
            break;
        // The same call as Mask but with a motion step in place of the null pointer. The braces
        // give the local its own scope, since later case labels may not jump past its
        // initialisation.
        case PassKind::MaskWithMotion: {
            const fx::MotionStep motion{0.6f, 0.92f};
            fx::RunMaskPass(context, programs, fields, whole, fx::MaskFromLumaKey, 0.12f, &motion);
            break;
        }
        case PassKind::MaskBlurAndStabiliser:
            fx::RunMaskBlurAndStabiliser(context, programs, fields, 0.28f, true);
            break;
        case PassKind::SignalPyramid:
            fx::RunSignalPyramid(context, programs, fields);
            break;
        case PassKind::Flow:
            fx::RunFlow(context, programs, fields, 1.0f / 60.0f);
            break;
        case PassKind::Physics:
            fx::RunPhysics(context, programs, fields, 1.0f / 60.0f, 1.0f);
            break;
        case PassKind::InertiaPrefilter:
            fx::RunInertiaPrefilter(context, programs, fields);
            break;
        }
    }

private:
    fx::TargetPair* stabilised = nullptr;
    fx::TargetPair* reveal = nullptr;
    const ffglex::OffscreenTarget* picture = nullptr;
};

// The name becomes part of the googletest test name, so it must be unique in the list and hold
// only letters, digits and underscores.
struct Pass {
    const char* name;
    PassKind kind;
};

std::ostream& operator<<(std::ostream& out, const Pass& pass) {
    return out << pass.name;
}

class HostBindingsGLTest : public PassDrawGLTest, public ::testing::WithParamInterface<Pass> {};

// The host draws into one framebuffer and reads from another; the viewport is the stage's to
// restore.
TEST_P(HostBindingsGLTest, HostsFramebuffersComeBackAndNothingStaysBound) {
    // Two separate framebuffers, so a pass that restores one name to both the draw and the read
    // binding fails the test. They are bound only once both pictures exist, right before the pass
    // runs.
    const ffglex::OffscreenTarget& hostDraw = Picture(TexelGrid::Filled(4, 4, {}));
    const ffglex::OffscreenTarget& hostRead = Picture(TexelGrid::Filled(4, 4, {}));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, hostDraw.Framebuffer());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, hostRead.Framebuffer());

    Run(GetParam().kind, Passes());

    // The state is captured before the next line unbinds the host's framebuffers, which would
    // otherwise overwrite the bindings under test.
    const headless::GLStateSnapshot after = headless::GLStateSnapshot::Capture();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    EXPECT_EQ(after.drawFramebuffer, static_cast<GLint>(hostDraw.Framebuffer()));
    EXPECT_EQ(after.readFramebuffer, static_cast<GLint>(hostRead.Framebuffer()));
    EXPECT_EQ(after.program, 0);
    // A host that binds a texture without choosing a unit first would reach the wrong one if
    // another unit stayed active.
    EXPECT_EQ(after.activeTexture, GL_TEXTURE0);
    for (int unit = 0; unit < headless::GLStateSnapshot::TextureUnitCount; ++unit)
        EXPECT_EQ(after.textureBinding2D[unit], 0) << "unit " << unit;
    EXPECT_EQ(after.vertexArray, 0);
    EXPECT_EQ(after.arrayBuffer, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, HostBindingsGLTest,
    ::testing::Values(Pass{"InputStabiliser", PassKind::InputStabiliser},
                      Pass{"MotionReveal", PassKind::MotionReveal}, Pass{"Mask", PassKind::Mask},
                      Pass{"MaskWithMotion", PassKind::MaskWithMotion},
                      Pass{"MaskBlurAndStabiliser", PassKind::MaskBlurAndStabiliser},
                      Pass{"SignalPyramid", PassKind::SignalPyramid}, Pass{"Flow", PassKind::Flow},
                      Pass{"Physics", PassKind::Physics},
                      Pass{"InertiaPrefilter", PassKind::InertiaPrefilter}),
    [](const ::testing::TestParamInfo<Pass>& info) { return std::string(info.param.name); });

// A reduced picture of two texels stretched over four: the outer pixels repeat the edge texels,
// the inner ones blend them.
TEST_F(PassDrawGLTest, BlitStretchesWithLinearFiltering) {
    const ffglex::OffscreenTarget& reduced =
        Picture(TexelGrid{2, 1, {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.25f, 1.0f}}});
    const ffglex::OffscreenTarget& full = Picture(TexelGrid::Filled(4, 1, {}));

    fx::DrawPass(Passes(), full, programs.blit, {{{"src", 0}, reduced.ColourTexture()}},
                 [](ffglex::GpuProgram&) {});

    // Output centres fall at (i + 0.5) / 4 x 2 - 0.5 = -0.25, 0.25, 0.75 and 1.25 in source
    // texels. The second texel's weights are therefore 0, 0.25, 0.75 and 1, which gives 0.25 x 0.5
    // = 0.125 for green in the second pixel.
    const TexelGrid expected{4,
                             1,
                             {{0.0f, 0.0f, 0.0f, 0.0f},
                              {0.25f, 0.125f, 0.0625f, 0.25f},
                              {0.75f, 0.375f, 0.1875f, 0.75f},
                              {1.0f, 0.5f, 0.25f, 1.0f}}};
    // Filtered with single-precision weights into a 32-bit target.
    EXPECT_LE(frameworktest::LargestDifference(ReadTexelGrid(full), expected), 1e-5);
}

} // namespace
