// The full-screen quad every pass draws: two triangles, attribute 0 the position (vPosition),
// attribute 1 the texture coordinate (vUV). GL objects are made by Initialise and freed by
// Release only, while the host's context is current.
//
// Ownership: a move hands the GL objects over and leaves the source empty. A quad that holds GL
// objects must be released before it is destroyed or assigned to; otherwise nothing could ever
// free them, and the leak is reported (ReportDroppedHandles) rather than passed on.
#pragma once

#include <GL/glew.h>

namespace ffglex {

class ScreenQuad {
public:
    ScreenQuad() = default;
    ~ScreenQuad();

    ScreenQuad(const ScreenQuad&) = delete;
    ScreenQuad& operator=(const ScreenQuad&) = delete;
    ScreenQuad(ScreenQuad&& other) noexcept;
    // Meant for an empty quad: see the ownership rule above.
    ScreenQuad& operator=(ScreenQuad&& other) noexcept;

    // flipped puts texture coordinate v = 0 at the top of the screen instead of the bottom.
    bool Initialise(bool flipped);
    // The caller has the program bound and its uniforms set. Draws nothing when not initialised.
    void Draw() const;
    void Release();

    bool IsInitialised() const { return vertexArray != 0 && vertexBuffer != 0; }
    GLuint VertexArray() const { return vertexArray; }
    GLuint VertexBuffer() const { return vertexBuffer; }

private:
    void ReportIfHeld() const;

    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
};

} // namespace ffglex
