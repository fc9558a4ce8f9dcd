// A probe effect's program drawn straight into a float target: the framework tests evaluate GLSL
// functions on the GPU by binding chosen textures on the effect pass's units, drawing the quad and
// reading back the floats.
#pragma once

#include "GpuProgram.h"
#include "OffscreenTarget.h"
#include "Plugin.h"
#include "ScreenQuad.h"

#include <functional>
#include <vector>

namespace frameworktest {

struct TextureOnUnit {
    GLuint unit = 0;
    GLuint texture = 0;
};

class ProbeProgram {
public:
    // The effect's program assembled the way the toolkit assembles it, and the screen quad.
    bool Build(const ffglqs::Plugin& effect);
    void Release();

    ffglex::GpuProgram& Program() { return program; }

    // Draws over the whole target with the textures bound and the uniforms set by setUniforms
    // (the program is in use then), and answers the target's RGBA floats, bottom row first.
    // Framebuffer, viewport, program and texture units are left as they were.
    std::vector<float> Draw(const ffglex::OffscreenTarget& target,
                            const std::vector<TextureOnUnit>& textures,
                            const std::function<void()>& setUniforms);

private:
    ffglex::GpuProgram program;
    ffglex::ScreenQuad quad;
};

} // namespace frameworktest
