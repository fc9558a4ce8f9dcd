// A framebuffer with one linear-filtered, edge-clamped colour texture. GL objects are made by
// Create and freed by Release only, while the host's context is current.
//
// Ownership: a move hands the GL objects over and leaves the source empty. A target that holds
// GL objects must be released before it is destroyed or assigned to (`t = OffscreenTarget{}`
// included); otherwise nothing could ever free them, and the leak is reported
// (ReportDroppedHandles) rather than passed on to a temporary.
#pragma once

#include "FFGLTypes.h"

#include <GL/glew.h>

#include <cstdint>

namespace ffglex {

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget();

    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    OffscreenTarget(OffscreenTarget&& other) noexcept;
    // Meant for an empty target: see the ownership rule above.
    OffscreenTarget& operator=(OffscreenTarget&& other) noexcept;

    // internalFormat: GL_RGBA8, GL_RGBA16F or GL_RGBA32F. A target is created once: call
    // Release() before creating it again. The framebuffer bindings in place are kept.
    bool Create(int32_t width, int32_t height, GLint internalFormat);
    void Release();
    // A depth renderbuffer of the target's size, not attached.
    bool CreateDepthBuffer();

    bool IsCreated() const { return framebuffer != 0; }
    int32_t Width() const { return width; }
    int32_t Height() const { return height; }
    GLint InternalFormat() const { return internalFormat; }
    GLuint Framebuffer() const { return framebuffer; }
    GLuint ColourTexture() const { return colourTexture; }
    GLuint DepthRenderbuffer() const { return depthRenderbuffer; }
    // The colour texture described like a host input, so that the same code can sample both.
    FFGLTextureStruct TextureInfo() const;

private:
    bool CreateColourTexture();
    void ReportIfHeld() const;

    int32_t width = 0;
    int32_t height = 0;
    GLint internalFormat = 0;
    GLuint framebuffer = 0;
    GLuint depthRenderbuffer = 0;
    GLuint colourTexture = 0;
};

} // namespace ffglex
