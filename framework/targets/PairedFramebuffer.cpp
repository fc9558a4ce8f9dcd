/*
 * Attaches two textures owned elsewhere to one framebuffer object. The framebuffer must be created
 * again whenever either texture is remade.
 */
#include "PairedFramebuffer.h"

#include "ScopedBindings.h"

namespace fx {

bool PairedFramebuffer::Create(GLuint first, GLuint second) {
    Release();
    if (!framebuffer.Create())
        return false;
    // The attachment calls act on the bound framebuffer, so it is bound for this scope.
    ffglex::ScopedFramebufferUse use(framebuffer.Get(),
                                     ffglex::ScopedFramebufferUse::RestorePrevious);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, first, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, second, 0);
    // Draw buffers belong to the framebuffer object, not to the host's state.
    const GLenum outputs[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(2, outputs);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        return true;
    // The previous binding is put back before the framebuffer is deleted, not after.
    use.EndScope();
    Release();
    return false;
}

void PairedFramebuffer::Release() {
    framebuffer.Release();
}

} // namespace fx
