// A framebuffer that draws into two existing textures at once (colour outputs 0 and 1), so that
// a pass computing two results from the same inputs runs once. It owns only the framebuffer; the
// textures belong to their targets. Ownership follows GLName.h.
#pragma once

#include "GLName.h"

#include <GL/glew.h>

namespace fx {

class PairedFramebuffer {
public:
    // Both textures of the same size. The framebuffer bindings in place are kept. False, with
    // nothing made, when the framebuffer is not complete.
    bool Create(GLuint first, GLuint second);
    void Release();

    GLuint Framebuffer() const { return framebuffer.Get(); }

private:
    ffglex::GLFramebuffer framebuffer;
};

} // namespace fx
