// The framebuffer a host renders a plugin's output into: a colour texture (RGBA8 as most hosts
// use, or floating point, where values beyond 0..1, infinities and NaN survive to be seen) and
// the viewport the plugin is asked to fill, which may be a sub-rectangle of the texture.
//
// Ownership follows GLName.h.
#pragma once

#include "FFGLTypes.h"
#include "GLName.h"
#include "Image.h"

#include <GL/glew.h>

#include <cstdint>
#include <vector>

namespace headless {

class HostFramebuffer {
public:
    HostFramebuffer() = default;
    // The viewport starts as the whole texture; the texture starts transparent black. Throws
    // std::runtime_error when the framebuffer is incomplete. Bindings are left as they were.
    // internalFormat: GL_RGBA8, GL_RGBA16F or GL_RGBA32F.
    static HostFramebuffer Create(uint32_t width, uint32_t height, GLint internalFormat = GL_RGBA8);

    void Release();

    uint32_t Width() const { return width; }
    uint32_t Height() const { return height; }
    const FFGLViewportStruct& Viewport() const { return viewport; }
    void SetViewport(const FFGLViewportStruct& rectangle) { viewport = rectangle; }
    // The name a host passes as ProcessOpenGLStruct::hostFBO.
    GLuint Name() const { return framebuffer.Get(); }
    GLuint ColourTexture() const { return colourTexture.Get(); }

    // What a host does before asking for a frame: this framebuffer bound for drawing and
    // reading, and glViewport set to the viewport.
    void Bind() const;

    // Fills the whole texture, whatever the viewport (the context's scissor test and colour
    // mask still apply); bindings are left as they were.
    void Clear(Rgba8 colour) const;
    // Bottom row first; bindings are left as they were.
    Image ReadPixels() const;
    Image ReadViewportPixels() const;
    // The viewport as it is stored, four floats (r, g, b, a) per pixel, bottom row first; bindings
    // are left as they were.
    std::vector<float> ReadViewportFloats() const;

private:
    Image Read(GLint x, GLint y, uint32_t readWidth, uint32_t readHeight) const;

    ffglex::GLFramebuffer framebuffer;
    ffglex::GLTexture colourTexture;
    uint32_t width = 0;
    uint32_t height = 0;
    FFGLViewportStruct viewport{};
};

} // namespace headless
