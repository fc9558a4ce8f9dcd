/*
 * Exercises a small host framebuffer: its starting contents, clearing, binding, and reading back
 * as bytes or floats. The fixture captures the GL state before creating the framebuffer, then uses
 * that snapshot to restore the context and to check that bindings were left alone. Drawing is
 * imitated with clears, so no shader is needed.
 */
#include "GLStateSnapshot.h"
#include "GLTest.h"
#include "HostFramebuffer.h"
#include "ImageComparison.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using headless::GLStateSnapshot;
using headless::HostFramebuffer;
using headless::Image;
using headless::Rgba8;

// The two colours differ in every channel, so a pixel from the wrong side of the viewport shows up
// whichever channel is compared.
constexpr Rgba8 Outside{20, 40, 60, 255};
constexpr Rgba8 Inside{200, 150, 100, 50};

class HostFramebufferGLTest : public testsupport::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (HasFatalFailure())
            return;
        // Taken before Create, so the test that compares with it covers creation too.
        initial = GLStateSnapshot::Capture();
        framebuffer = HostFramebuffer::Create(16, 8);
    }

    void TearDown() override {
        framebuffer.Release();
        const auto& v = initial.viewport;
        glViewport(v[0], v[1], v[2], v[3]);
        // The two bindings are restored separately because they may differ.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(initial.drawFramebuffer));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(initial.readFramebuffer));
        GLTest::TearDown();
    }

    GLStateSnapshot initial;
    HostFramebuffer framebuffer;
};

TEST_F(HostFramebufferGLTest, StartsTransparentBlackWithTheWholeViewport) {
    EXPECT_EQ(framebuffer.Viewport().x, 0u);
    EXPECT_EQ(framebuffer.Viewport().y, 0u);
    EXPECT_EQ(framebuffer.Viewport().width, 16u);
    EXPECT_EQ(framebuffer.Viewport().height, 8u);
    EXPECT_TRUE(
        testsupport::ImagesMatch(framebuffer.ReadPixels(), Image(16, 8), {0, 0.0}, "initial"));
}

TEST_F(HostFramebufferGLTest, FloatFramebufferKeepsWhatEightBitsWouldLose) {
    HostFramebuffer floats = HostFramebuffer::Create(4, 2, GL_RGBA32F);
    // Two pixels wide and one high, which gives the 2 x 4 floats expected below.
    floats.SetViewport({1, 0, 2, 1});
    const GLStateSnapshot before = GLStateSnapshot::Capture();
    floats.Bind();
    // A shader's NaN or overflow reaches a float framebuffer as it is; a clear stands in for it.
    const GLfloat written[4] = {-0.5f, 2.5f, std::numeric_limits<float>::infinity(), 0.25f};
    // Negative, above one and infinite: an 8-bit target would clamp these to the range 0 to 1.
    glClearBufferfv(GL_COLOR, 0, written);
    // Unbinds the framebuffer first, so the readback has to find it by itself.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(before.drawFramebuffer));
    const std::vector<float> values = floats.ReadViewportFloats();
    ASSERT_EQ(values.size(), 2u * 4u);
    // The channels repeat every four values: value 5 is the second pixel's green, 2.5.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(values[i], written[i % 4]) << "value " << i;
    floats.Release();
}

TEST_F(HostFramebufferGLTest, BindSetsBothBindingsAndTheViewport) {
    framebuffer.SetViewport(FFGLViewportStruct{4, 2, 8, 4});
    framebuffer.Bind();
    const GLStateSnapshot bound = GLStateSnapshot::Capture();
    EXPECT_EQ(bound.drawFramebuffer, static_cast<GLint>(framebuffer.Name()));
    EXPECT_EQ(bound.readFramebuffer, static_cast<GLint>(framebuffer.Name()));
    EXPECT_EQ(bound.viewport, (std::array<GLint, 4>{4, 2, 8, 4}));
}

TEST_F(HostFramebufferGLTest, ClearAndReadbackLeaveTheBindingsAlone) {
    framebuffer.Clear(Outside);
    framebuffer.ReadPixels();
    framebuffer.ReadViewportPixels();
    EXPECT_TRUE(headless::DescribeDifferences(initial, GLStateSnapshot::Capture()).empty());
}

TEST_F(HostFramebufferGLTest, SubViewportReadsBackOnlyItsRectangle) {
    const FFGLViewportStruct viewport{4, 2, 8, 4};
    framebuffer.SetViewport(viewport);
    framebuffer.Clear(Outside);
    // Fill exactly the viewport, as a plugin drawing a full-viewport quad would.
    framebuffer.Bind();
    // A buffer clear ignores the viewport but obeys the scissor, so the scissor gets the same
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(4, 2, 8, 4);
    const GLfloat inside[4] = {Inside.r / 255.0f, Inside.g / 255.0f, Inside.b / 255.0f,
                               Inside.a / 255.0f};
    glClearBufferfv(GL_COLOR, 0, inside);
    glDisable(GL_SCISSOR_TEST);
    const auto& box = initial.scissorBox;
    glScissor(box[0], box[1], box[2], box[3]);

    // Columns 4 to 11 and rows 2 to 5 are Inside, the rest Outside.
    Image expected(16, 8, Outside);
    for (uint32_t y = viewport.y; y < viewport.y + viewport.height; ++y)
        for (uint32_t x = viewport.x; x < viewport.x + viewport.width; ++x)
            expected.SetPixel(x, y, Inside);
    // Cleared colours of n/255 come back exactly.
    EXPECT_TRUE(testsupport::ImagesMatch(framebuffer.ReadViewportPixels(), Image(8, 4, Inside),
                                         {0, 0.0}, "viewport"));
    // Also shows that Clear reached beyond the viewport.
    EXPECT_TRUE(testsupport::ImagesMatch(framebuffer.ReadPixels(), expected, {0, 0.0}, "whole"));
}

} // namespace
