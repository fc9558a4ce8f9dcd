// The part of a context's GL state that a host relies on keeping across a plugin call: bindings,
// viewport, pixel transfer and the fixed-function switches a plugin might flip.
#pragma once

#include <GL/glew.h>

#include <array>
#include <string>
#include <vector>

namespace headless {

struct GLStateSnapshot {
    static constexpr int TextureUnitCount = 16;

    GLint drawFramebuffer = 0;
    GLint readFramebuffer = 0;
    std::array<GLint, 4> viewport{};
    GLint program = 0;
    GLint activeTexture = 0;
    std::array<GLint, TextureUnitCount> textureBinding2D{};
    std::array<GLint, TextureUnitCount> samplerBinding{};
    GLint vertexArray = 0;
    GLint arrayBuffer = 0;
    GLint uniformBuffer = 0;
    GLint renderbuffer = 0;
    GLint unpackAlignment = 4;
    GLint packAlignment = 4;
    std::array<GLfloat, 4> clearColour{};
    bool blend = false;
    GLint blendSourceRgb = 0;
    GLint blendDestinationRgb = 0;
    GLint blendSourceAlpha = 0;
    GLint blendDestinationAlpha = 0;
    GLint blendEquationRgb = 0;
    GLint blendEquationAlpha = 0;
    bool depthTest = false;
    GLint depthFunction = 0;
    bool depthMask = false;
    bool scissorTest = false;
    std::array<GLint, 4> scissorBox{};
    bool stencilTest = false;
    bool cullFace = false;
    GLint cullFaceMode = 0;
    std::array<bool, 4> colourMask{};
    bool framebufferSrgb = false;
    bool rasterizerDiscard = false;

    // Reads the current context. Walking the texture units changes the active unit; it is put
    // back before returning.
    static GLStateSnapshot Capture();
};

// One readable line per field that differs, "name: before -> after"; empty when equal.
std::vector<std::string> DescribeDifferences(const GLStateSnapshot& before,
                                             const GLStateSnapshot& after);

} // namespace headless
