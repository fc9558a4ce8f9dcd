// The screen quad's two orientations, and drawing before it exists.
#include "ScreenQuad.h"

#include "ToolkitGLTest.h"
#include "ToolkitTestGlsl.h"

namespace toolkittest {
namespace {

// Gives the tests a 4x4 target and a program that paints texture coordinates as colours, so
// orientation can be read from the pixels.
class ScreenQuadGLTest : public ToolkitGLTest {
protected:
    void SetUp() override {
        ToolkitGLTest::SetUp();
        // A failed ASSERT here skips the test body but not TearDown, so TearDown may release a
        // target or program that was not fully made.
        ASSERT_TRUE(target.Create(4, 4, GL_RGBA8));
        ASSERT_TRUE(program.Build(glsl::plain_vertex, glsl::uv_fragment));
    }

    void TearDown() override {
        target.Release();
        program.Release();
        ToolkitGLTest::TearDown();
    }

    ffglex::OffscreenTarget target;
    ffglex::GpuProgram program;
};

TEST_F(ScreenQuadGLTest, TextureCoordinatesRunUpOrDownTheScreen) {
    for (const bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        ffglex::ScreenQuad quad;
        ASSERT_TRUE(quad.Initialise(flipped));
        const headless::Image expected = ImageOf(4, 4, [flipped](uint32_t x, uint32_t y) {
            // Row 0 has its centre at 0.5 / 4 = 0.125, which becomes 0.875 when flipped. The
            // horizontal coordinate is the same in both cases.
            const double v = (y + 0.5) / 4;
            return headless::Rgba8{ToChannel((x + 0.5) / 4), ToChannel(flipped ? 1.0 - v : v), 0,
                                   255};
        });
        // Interpolated coordinates land within one step of the exact centres.
        EXPECT_TRUE(testsupport::ImagesMatch(DrawInto(target, program, quad), expected, {1, 1.0},
                                             flipped ? "flipped" : "normal"));
        quad.Release();
        EXPECT_FALSE(quad.IsInitialised());
    }
}

// Draw and Release both run here without an Initialise before them, and the comparison allows no
// difference at all.
TEST_F(ScreenQuadGLTest, QuadThatDoesNotExistDrawsNothing) {
    ffglex::ScreenQuad quad;
    EXPECT_TRUE(testsupport::ImagesMatch(DrawInto(target, program, quad), headless::Image(4, 4),
                                         {0, 0.0}, "untouched"));
    quad.Release();
}

} // namespace
} // namespace toolkittest
