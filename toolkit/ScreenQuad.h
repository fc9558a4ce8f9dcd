// The full-screen quad every pass draws: two triangles, attribute 0 the position (vPosition),
// attribute 1 the texture coordinate (vUV). GL objects are made by Initialise and freed by
// Release only, while the host's context is current.
// Ownership follows GLName.h.
#pragma once

#include "GLName.h"

#include <GL/glew.h>

namespace ffglex {

class ScreenQuad {
public:
    // flipped puts texture coordinate v = 0 at the top of the screen instead of the bottom.
    bool Initialise(bool flipped);
    // The caller has the program bound and its uniforms set. Draws nothing when not initialised.
    void Draw() const;
    void Release();

    bool IsInitialised() const { return vertexArray.IsCreated() && vertexBuffer.IsCreated(); }
    GLuint VertexArray() const { return vertexArray.Get(); }
    GLuint VertexBuffer() const { return vertexBuffer.Get(); }

private:
    GLVertexArray vertexArray;
    GLBuffer vertexBuffer;
};

} // namespace ffglex
