// A framebuffer that draws into two existing textures at once (colour outputs 0 and 1), so that
// a pass computing two results from the same inputs runs once. It owns only the framebuffer; the
// textures belong to their targets. GL objects are made by Create and freed by Release only,
// while the host's context is current; destroyed while it still holds one, it reports the loss.
#pragma once

#include <GL/glew.h>

namespace fx {

class PairedFramebuffer {
public:
    PairedFramebuffer() = default;
    ~PairedFramebuffer();
    PairedFramebuffer(const PairedFramebuffer&) = delete;
    PairedFramebuffer& operator=(const PairedFramebuffer&) = delete;

    // Both textures of the same size. The framebuffer bindings in place are kept. False, with
    // nothing made, when the framebuffer is not complete.
    bool Create(GLuint first, GLuint second);
    void Release();

    GLuint Framebuffer() const { return framebuffer; }

private:
    GLuint framebuffer = 0;
};

} // namespace fx
