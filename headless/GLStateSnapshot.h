// The part of a context's GL state that a host relies on keeping across a plugin call: bindings,
// viewport and the fixed-function switches a plugin might flip.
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
    GLint vertexArray = 0;
    GLint arrayBuffer = 0;
    bool blend = false;
    GLint blendSourceRgb = 0;
    GLint blendDestinationRgb = 0;
    GLint blendSourceAlpha = 0;
    GLint blendDestinationAlpha = 0;
    GLint blendEquationRgb = 0;
    GLint blendEquationAlpha = 0;
    bool depthTest = false;
    bool depthMask = false;
    bool scissorTest = false;
    std::array<GLint, 4> scissorBox{};
    bool stencilTest = false;
    bool cullFace = false;
    GLint cullFaceMode = 0;
    std::array<bool, 4> colourMask{};

    // Reads the current context. Walking the texture units changes the active unit; it is put
    // back before returning.
    static GLStateSnapshot Capture();
};

// One readable line per field that differs, "name: before -> after"; empty when equal.
std::vector<std::string> DescribeDifferences(const GLStateSnapshot& before,
                                             const GLStateSnapshot& after);

} // namespace headless
