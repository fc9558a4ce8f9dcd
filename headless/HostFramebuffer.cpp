/*
 * Builds a framebuffer with a single colour texture, clears it and reads it back into memory.
 * Create, Clear and the read functions borrow a binding and put it back, mostly through
 * FramebufferBindingScope; Bind is the exception and leaves its binding and glViewport in place
 * for the drawing that follows. The stored viewport limits what Bind and the viewport reads cover,
 * while Clear and ReadPixels work on the whole texture. Framebuffer objects are not shared between
 * contexts, so the context that was current in Create must be current for the later calls too.
 */
#include "HostFramebuffer.h"

#include <stdexcept>
#include <string>

namespace headless {
namespace {

// Binds a framebuffer to one target for the lifetime of the object, then restores the previous
// binding: the host's own helpers must not disturb what a test or a tool has set up.
class FramebufferBindingScope {
public:
    // The target must be GL_DRAW_FRAMEBUFFER or GL_READ_FRAMEBUFFER. GL_FRAMEBUFFER would change
    // both bindings, and a single one is saved.
    FramebufferBindingScope(GLenum target, GLuint framebuffer) : target(target) {
        glGetIntegerv(target == GL_DRAW_FRAMEBUFFER ? GL_DRAW_FRAMEBUFFER_BINDING
                                                    : GL_READ_FRAMEBUFFER_BINDING,
                      &previous);
        glBindFramebuffer(target, framebuffer);
    }
    ~FramebufferBindingScope() { glBindFramebuffer(target, static_cast<GLuint>(previous)); }
    FramebufferBindingScope(const FramebufferBindingScope&) = delete;
    FramebufferBindingScope& operator=(const FramebufferBindingScope&) = delete;

private:
    GLenum target;
    GLint previous = 0;
};

} // namespace

HostFramebuffer HostFramebuffer::Create(uint32_t width, uint32_t height, GLint internalFormat) {
    if (width == 0 || height == 0)
        throw std::runtime_error("host framebuffer: the size must not be zero");
    HostFramebuffer created;
    created.width = width;
    created.height = height;
    created.viewport = FFGLViewportStruct{0, 0, width, height};

    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    created.colourTexture.Create();
    glBindTexture(GL_TEXTURE_2D, created.colourTexture.Get());
    // With a null pointer this reserves storage and uploads nothing; format and type must still be
    // a pair GL accepts.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, GL_RGBA,
                 internalFormat == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_FLOAT, nullptr);
    // The default minifying filter expects mipmaps; with just level 0 present the texture would be
    // incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));

    created.framebuffer.Create();
    // Declared outside the block so that it outlives the scope, which restores the draw binding
    // before the status is acted on.
    GLenum status = 0;
    {
        FramebufferBindingScope bound(GL_DRAW_FRAMEBUFFER, created.framebuffer.Get());
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                               created.colourTexture.Get(), 0);
        status = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER);
    }
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Must come before the throw: the caller never receives the object and could not release
        // it.
        created.Release();
        throw std::runtime_error("host framebuffer: incomplete (status " + std::to_string(status) +
                                 ")");
    }
    // A new texture holds undefined bytes until written.
    created.Clear(Rgba8{});
    return created;
}

// Width, height and viewport keep their old values.
void HostFramebuffer::Release() {
    framebuffer.Release();
    colourTexture.Release();
}

void HostFramebuffer::Bind() const {
    // GL_FRAMEBUFFER sets the draw and the read binding together. The viewport belongs to the
    // context rather than the framebuffer, so it has to be set as well.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Get());
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height));
}

void HostFramebuffer::Clear(Rgba8 colour) const {
    FramebufferBindingScope bound(GL_DRAW_FRAMEBUFFER, framebuffer.Get());
    const GLfloat value[4] = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f,
                              colour.a / 255.0f};
    // Takes the colour as an argument, so the context's own clear colour stays untouched. A
    // channel of 255 becomes 1.0, and 51 becomes 0.2.
    glClearBufferfv(GL_COLOR, 0, value);
}

Image HostFramebuffer::ReadPixels() const {
    return Read(0, 0, width, height);
}

Image HostFramebuffer::ReadViewportPixels() const {
    return Read(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y), viewport.width,
                viewport.height);
}

std::vector<float> HostFramebuffer::ReadViewportFloats() const {
    // A 2 by 3 viewport gives 24 floats. Starting with size_t keeps the product from wrapping at
    // 32 bits where size_t is wider.
    std::vector<float> values(size_t{viewport.width} * viewport.height * 4);
    FramebufferBindingScope bound(GL_READ_FRAMEBUFFER, framebuffer.Get());
    glReadPixels(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
                 static_cast<GLsizei>(viewport.width), static_cast<GLsizei>(viewport.height),
                 GL_RGBA, GL_FLOAT, values.data());
    return values;
}

// Reading as unsigned bytes clamps to 0..1: a stored 2.0 in a floating-point texture arrives as
// 255. ReadViewportFloats keeps such values.
Image HostFramebuffer::Read(GLint x, GLint y, uint32_t readWidth, uint32_t readHeight) const {
    Image image(readWidth, readHeight);
    FramebufferBindingScope bound(GL_READ_FRAMEBUFFER, framebuffer.Get());
    glReadPixels(x, y, static_cast<GLsizei>(readWidth), static_cast<GLsizei>(readHeight), GL_RGBA,
                 GL_UNSIGNED_BYTE, image.Data());
    return image;
}

} // namespace headless
