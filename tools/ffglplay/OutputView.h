// Draws the plugin's output into a rectangle of the window over a checkerboard. Owns its
// program and vertex array (ownership follows GLName.h): Create and Release while the window's
// context is current.
#pragma once

#include "GLName.h"

#include <GL/glew.h>

#include <cstdint>

namespace ffglplay {

// A rectangle of the window in pixels, (x, y) its lower-left corner.
struct ViewRectangle {
    int x = 0;
    int y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

// The largest rectangle with the picture's aspect that fits the window, centred.
ViewRectangle FitAspect(uint32_t windowWidth, uint32_t windowHeight, uint32_t pictureWidth,
                        uint32_t pictureHeight);
// The same within a part of the window.
ViewRectangle FitAspect(const ViewRectangle& area, uint32_t pictureWidth, uint32_t pictureHeight);

class OutputView {
public:
    OutputView() = default;
    // Throws std::runtime_error when the program does not build.
    static OutputView Create();
    void Release();

    // Draws texture, one texel per pixel, into the rectangle of the default framebuffer. Leaves
    // the viewport, program, vertex array and texture binding as it found them.
    void Draw(GLuint texture, const ViewRectangle& rectangle) const;

private:
    ffglex::GLProgram program;
    ffglex::GLVertexArray vertexArray;
};

} // namespace ffglplay
