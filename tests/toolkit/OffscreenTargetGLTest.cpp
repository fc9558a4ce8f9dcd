// Creating and releasing offscreen targets, and what creation does to the bindings around it.
#include "OffscreenTarget.h"

#include "GLInteger.h"
#include "HostFramebuffer.h"
#include "ScopedBindings.h"
#include "ToolkitGLTest.h"

#include <vector>

namespace toolkittest {
namespace {

using ffglex::OffscreenTarget;
using headless::GLInteger;

// The query acts on whatever is bound to GL_TEXTURE_2D, hence the binding for the length of the
// call. If GL rejects the query it leaves value alone, and the 0 then matches none of the filters
// or wrap modes expected below.
GLint TextureParameter(GLuint texture, GLenum parameter) {
    ffglex::Scoped2DTextureBinding binding(texture);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

// Format and size belong to a mip level and not to the texture as a whole, so they need a query of
// their own; level 0 is the one asked about.
GLint LevelParameter(GLuint texture, GLenum parameter) {
    ffglex::Scoped2DTextureBinding binding(texture);
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, parameter, &value);
    return value;
}

class OffscreenTargetGLTest : public ToolkitGLTest {};

// The created field is the answer expected of Create for this size.
struct SizeCase {
    const char* what;
    int32_t width;
    int32_t height;
    bool created;
};

TEST_F(OffscreenTargetGLTest, CreationKeepsTheFramebuffersBoundAroundIt) {
    // What a host has bound: different framebuffers for drawing and reading.
    headless::HostFramebuffer drawn = headless::HostFramebuffer::Create(4, 4);
    // Two separate framebuffers, so that saving only one binding and restoring it to both targets
    // would be caught.
    headless::HostFramebuffer read = headless::HostFramebuffer::Create(4, 4);
    const SizeCase cases[] = {
        {"complete", 8, 4, true},
        // Zero-sized attachments make the framebuffer incomplete.
        {"incomplete", 0, 0, false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Bound afresh for each case, so the second does not depend on what the first left behind.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawn.Name());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, read.Name());
        OffscreenTarget target;
        EXPECT_EQ(target.Create(c.width, c.height, GL_RGBA8), c.created);
        EXPECT_EQ(target.IsCreated(), c.created);
        EXPECT_EQ(GLInteger(GL_DRAW_FRAMEBUFFER_BINDING), static_cast<GLint>(drawn.Name()));
        EXPECT_EQ(GLInteger(GL_READ_FRAMEBUFFER_BINDING), static_cast<GLint>(read.Name()));
        // This also runs after the failed creation, so Release has to accept a target that holds
        // nothing.
        target.Release();
    }
    // GL_FRAMEBUFFER covers the draw and read bindings at once, so neither host framebuffer is
    // still bound when it is released.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawn.Release();
    read.Release();
}

// The componentType field is how GL says it stores the red channel: GL_UNSIGNED_NORMALIZED for
// 8-bit colour read as 0 to 1, GL_FLOAT, or GL_UNSIGNED_INT for true integers.
struct FormatCase {
    GLint internalFormat;
    GLint componentType;
    GLint filter;
};

TEST_F(OffscreenTargetGLTest, ColourTextureHasTheFormatAndSamplingOfATarget) {
    const FormatCase cases[] = {{GL_RGBA8, GL_UNSIGNED_NORMALIZED, GL_LINEAR},
                                {GL_RGBA16F, GL_FLOAT, GL_LINEAR},
                                {GL_RGBA32F, GL_FLOAT, GL_LINEAR},
                                // Filtering integers would leave the texture incomplete.
                                {GL_RGBA32UI, GL_UNSIGNED_INT, GL_NEAREST}};
    GLuint previouslyBound = 0;
    glGenTextures(1, &previouslyBound);
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.internalFormat);
        // A texture other than 0 has to be bound first, or the check for 0 after creation would
        // pass without showing anything. It is bound again in each pass because creation has
        // cleared the binding.
        glBindTexture(GL_TEXTURE_2D, previouslyBound);
        OffscreenTarget target;
        ASSERT_TRUE(target.Create(6, 3, c.internalFormat));
        // Creation leaves GL_TEXTURE_2D of the active unit at 0, whatever was bound.
        EXPECT_EQ(GLInteger(GL_TEXTURE_BINDING_2D), 0);

        const GLuint texture = target.ColourTexture();
        // Width 6 and height 3 differ, so swapped dimensions would show here and in TextureInfo.
        EXPECT_EQ(LevelParameter(texture, GL_TEXTURE_INTERNAL_FORMAT), c.internalFormat);
        EXPECT_EQ(LevelParameter(texture, GL_TEXTURE_RED_TYPE), c.componentType);
        EXPECT_EQ(LevelParameter(texture, GL_TEXTURE_WIDTH), 6);
        EXPECT_EQ(LevelParameter(texture, GL_TEXTURE_HEIGHT), 3);
        EXPECT_EQ(TextureParameter(texture, GL_TEXTURE_MIN_FILTER), c.filter);
        EXPECT_EQ(TextureParameter(texture, GL_TEXTURE_MAG_FILTER), c.filter);
        EXPECT_EQ(TextureParameter(texture, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
        EXPECT_EQ(TextureParameter(texture, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);

        // The hardware size equals the visible size: the texture has no padding, and texture
        // coordinates up to 1 cover exactly the picture.
        const FFGLTextureStruct info = target.TextureInfo();
        EXPECT_EQ(info.Width, 6u);
        EXPECT_EQ(info.HardwareWidth, 6u);
        EXPECT_EQ(info.Height, 3u);
        EXPECT_EQ(info.HardwareHeight, 3u);
        EXPECT_EQ(info.Handle, texture);
        target.Release();
    }
    glDeleteTextures(1, &previouslyBound);
}

TEST_F(OffscreenTargetGLTest, NewTargetStartsTransparentBlack) {
    OffscreenTarget target;
    ASSERT_TRUE(target.Create(4, 2, GL_RGBA8));
    EXPECT_TRUE(
        testsupport::ImagesMatch(ReadTarget(target), headless::Image(4, 2), {0, 0.0}, "cleared"));
    target.Release();

    // Integers are cleared as integers: a float clear of them is undefined.
    OffscreenTarget integers;
    ASSERT_TRUE(integers.Create(3, 2, GL_RGBA32UI));
    // Three by two texels with four channels make 24 values. They start at 7 so that a read which
    // writes nothing cannot pass for a cleared target.
    std::vector<GLuint> texels(3 * 2 * 4, 7u);
    {
        // The inner block ends the framebuffer use before the target that owns the framebuffer is
        // released.
        ffglex::ScopedFramebufferUse use(integers.Framebuffer(),
                                         ffglex::ScopedFramebufferUse::RestorePrevious);
        // An integer framebuffer must be read with an _INTEGER format; GL answers plain GL_RGBA
        // with an error. A row is 3 * 4 * 4 = 48 bytes, a multiple of the default pack alignment
        // of 4, so no padding is written past the vector.
        glReadPixels(0, 0, 3, 2, GL_RGBA_INTEGER, GL_UNSIGNED_INT, texels.data());
    }
    EXPECT_EQ(texels, std::vector<GLuint>(texels.size(), 0u));
    integers.Release();
}

TEST_F(OffscreenTargetGLTest, SecondCreateIsRefusedAndKeepsTheFirst) {
    OffscreenTarget target;
    ASSERT_TRUE(target.Create(8, 4, GL_RGBA16F));
    const GLuint framebuffer = target.Framebuffer();
    // Size and format both differ from the first call, so anything taken over before the refusal
    // shows in the checks that follow.
    EXPECT_FALSE(target.Create(2, 2, GL_RGBA8));
    EXPECT_EQ(target.Width(), 8);
    EXPECT_EQ(target.Height(), 4);
    EXPECT_EQ(target.InternalFormat(), GL_RGBA16F);
    EXPECT_EQ(target.Framebuffer(), framebuffer);
    target.Release();
}

TEST_F(OffscreenTargetGLTest, ReleaseEmptiesTheTargetButKeepsItsFormat) {
    OffscreenTarget target;
    ASSERT_TRUE(target.Create(8, 4, GL_RGBA32F));
    ASSERT_TRUE(target.CreateDepthBuffer());
    // Adding the depth buffer leaves no renderbuffer bound.
    EXPECT_EQ(GLInteger(GL_RENDERBUFFER_BINDING), 0);
    // The names are copied beforehand so that GL itself can be asked, after the release, whether
    // the objects are gone.
    const GLuint framebuffer = target.Framebuffer();
    const GLuint texture = target.ColourTexture();
    target.Release();
    EXPECT_FALSE(target.IsCreated());
    EXPECT_EQ(target.Width(), 0);
    EXPECT_EQ(target.Height(), 0);
    EXPECT_EQ(target.InternalFormat(), GL_RGBA32F);
    EXPECT_EQ(glIsFramebuffer(framebuffer), GL_FALSE);
    EXPECT_EQ(glIsTexture(texture), GL_FALSE);
    // A second release in a row has to be harmless.
    target.Release();

    // Create is refused only while the target holds something. After a release it works again,
    // here with a new size and format.
    EXPECT_TRUE(target.Create(2, 2, GL_RGBA8));
    target.Release();
}

TEST_F(OffscreenTargetGLTest, SizesGLWouldRejectAreRefusedWithoutAGLError) {
    GLint largest = 0;
    // The limit differs between drivers, so it is asked for and not assumed. The oversized case is
    // one texel high, which makes its width the only reason to refuse it.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const SizeCase cases[] = {
        {"negative width", -1, 4, false},
        {"negative height", 4, -8, false},
        {"wider than GL allows", largest + 1, 1, false},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        OffscreenTarget target;
        EXPECT_FALSE(target.Create(c.width, c.height, GL_RGBA8));
        EXPECT_FALSE(target.IsCreated());
        EXPECT_EQ(target.Width(), 0);
    }
}

TEST_F(OffscreenTargetGLTest, MovingHandsTheObjectsOver) {
    OffscreenTarget original;
    ASSERT_TRUE(original.Create(4, 4, GL_RGBA8));
    const GLuint framebuffer = original.Framebuffer();
    OffscreenTarget moved(std::move(original));
    // Reading the moved-from target is intended: being empty afterwards is part of what a move
    // promises here. Only the new owner is released, as the original has nothing left to delete.
    EXPECT_FALSE(original.IsCreated());
    EXPECT_EQ(moved.Framebuffer(), framebuffer);
    EXPECT_EQ(moved.Width(), 4);
    moved.Release();
}

} // namespace
} // namespace toolkittest
