#include "OffscreenTarget.h"

#include "ScopedBindings.h"

namespace ffglex {

namespace {

// Sizes GL would refuse with an error in the host's context rather than an incomplete
// framebuffer.
bool SizeAcceptable(int32_t width, int32_t height) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    return width >= 0 && height >= 0 && width <= largest && height <= largest;
}

} // namespace

bool OffscreenTarget::Create(int32_t newWidth, int32_t newHeight, GLint newInternalFormat) {
    if (framebuffer.IsCreated() || !SizeAcceptable(newWidth, newHeight))
        return false;
    width = newWidth;
    height = newHeight;
    internalFormat = newInternalFormat;

    if (!framebuffer.Create() || !CreateColourTexture()) {
        Release();
        return false;
    }

    ScopedFramebufferUse use(framebuffer.Get(), ScopedFramebufferUse::RestorePrevious);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture.Get(),
                           0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Release();
        return false;
    }
    // A new texture holds whatever the driver left in that memory; start from transparent black
    // so that a pass reading it before anything was drawn shows no garbage. glClearBuffer leaves
    // the clear colour, which is the host's state, alone.
    if (internalFormat == GL_RGBA32UI) {
        const GLuint zero[4] = {0, 0, 0, 0};
        glClearBufferuiv(GL_COLOR, 0, zero);
    } else {
        const GLfloat transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glClearBufferfv(GL_COLOR, 0, transparent);
    }
    return true;
}

bool OffscreenTarget::CreateColourTexture() {
    if (!colourTexture.Create())
        return false;
    Scoped2DTextureBinding binding(colourTexture.Get());
    const bool integers = internalFormat == GL_RGBA32UI;
    const GLenum pixelFormat = integers                     ? GL_RGBA_INTEGER
                               : internalFormat == GL_R16F  ? GL_RED
                               : internalFormat == GL_RG16F ? GL_RG
                                                            : GL_RGBA;
    const GLenum pixelType = internalFormat == GL_RGBA8 ? GL_UNSIGNED_BYTE
                             : integers                 ? GL_UNSIGNED_INT
                                                        : GL_FLOAT;
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, pixelFormat, pixelType,
                 nullptr);
    // An integer texture with linear filtering is incomplete.
    const GLint filter = integers ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void OffscreenTarget::Release() {
    width = 0;
    height = 0;
    framebuffer.Release();
    depthRenderbuffer.Release();
    colourTexture.Release();
}

bool OffscreenTarget::CreateDepthBuffer() {
    // Sizes change only through Release, which also frees the renderbuffer: one that exists fits.
    if (depthRenderbuffer.IsCreated())
        return true;
    if (!depthRenderbuffer.Create())
        return false;
    ScopedRenderbufferUse use(depthRenderbuffer.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    return true;
}

FFGLTextureStruct OffscreenTarget::TextureInfo() const {
    const auto w = static_cast<uint32_t>(width);
    const auto h = static_cast<uint32_t>(height);
    return FFGLTextureStruct{w, h, w, h, colourTexture.Get()};
}

} // namespace ffglex
