// The full-screen quad every pass draws: two triangles, attribute 0 the position (vPosition),
// attribute 1 the texture coordinate (vUV).
#pragma once

#include <GL/glew.h>

namespace ffglex {

class ScreenQuad {
public:
    ScreenQuad() = default;
    ~ScreenQuad() = default;

    ScreenQuad(const ScreenQuad&) = delete;
    ScreenQuad& operator=(const ScreenQuad&) = delete;
    ScreenQuad(ScreenQuad&& other) noexcept;
    // Swaps: whatever this quad held is left to the other object to release.
    ScreenQuad& operator=(ScreenQuad&& other) noexcept;

    // flipped puts texture coordinate v = 0 at the top of the screen instead of the bottom.
    bool Initialise(bool flipped);
    // The caller has the program bound and its uniforms set. Draws nothing when not initialised.
    void Draw() const;
    void Release();

    bool IsInitialised() const { return vertexArray != 0 && vertexBuffer != 0; }

private:
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
};

} // namespace ffglex
