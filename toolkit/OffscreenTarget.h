// A framebuffer with one edge-clamped colour texture, linear-filtered unless it holds integers.
// GL objects are made by Create and freed by Release only, while the host's context is current.
// Ownership follows GLName.h.
#pragma once

#include "FFGLTypes.h"
#include "GLName.h"

#include <GL/glew.h>

#include <cstdint>

namespace ffglex {

class OffscreenTarget {
public:
    // internalFormat: GL_RGBA8, GL_R16F, GL_RG16F, GL_RGBA16F, GL_RGBA32F or GL_RGBA32UI (read
    // with texelFetch: integers are never filtered). A target is created once: call Release()
    // before creating it again. The framebuffer bindings in place are kept.
    bool Create(int32_t width, int32_t height, GLint internalFormat);
    void Release();
    // A depth renderbuffer of the target's size, not attached.
    bool CreateDepthBuffer();

    bool IsCreated() const { return framebuffer.IsCreated(); }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    GLint InternalFormat() const { return internalFormat; }
    GLuint Framebuffer() const { return framebuffer.Get(); }
    GLuint ColourTexture() const { return colourTexture.Get(); }
    GLuint DepthRenderbuffer() const { return depthRenderbuffer.Get(); }
    // The colour texture described like a host input, so that the same code can sample both.
    FFGLTextureStruct TextureInfo() const;

private:
    bool CreateColourTexture();

    int32_t width = 0;
    int32_t height = 0;
    GLint internalFormat = 0;
    GLFramebuffer framebuffer;
    GLRenderbuffer depthRenderbuffer;
    GLTexture colourTexture;
};

} // namespace ffglex
