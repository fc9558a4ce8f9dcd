// One offscreen pass of the frame: a program drawn with the screen quad over the whole of its
// target. The host's framebuffer bindings come back when the pass ends; the viewport stays on the
// target until the stage restores the host's.
#pragma once

#include "GpuProgram.h"
#include "OffscreenTarget.h"
#include "ScopedBindings.h"
#include "ScreenQuad.h"
#include "passes/ScopedSamplers.h"

#include <GL/glew.h>

#include <initializer_list>

namespace fx {

// What every pass of one frame shares.
struct PassContext {
    const ffglex::ScreenQuad& quad;
    // The host's bindings, read once when the frame starts.
    ffglex::FramebufferBindings host;
};

struct PassInput {
    SamplerUnit sampler;
    GLuint texture;
};

// Where a pass draws: a framebuffer and the size of what it draws into.
struct PassTarget {
    PassTarget(GLuint framebuffer, int width, int height)
        : framebuffer(framebuffer), width(width), height(height) {}
    // Implicit: most passes draw into one target.
    PassTarget(const ffglex::OffscreenTarget& target)
        : PassTarget(target.Framebuffer(), target.Width(), target.Height()) {}

    GLuint framebuffer;
    int width;
    int height;
};

// setUniforms(program) sets the pass's own uniforms, with the program in use.
template <typename SetUniforms>
void DrawPass(const PassContext& context, const PassTarget& target, ffglex::GpuProgram& program,
              std::initializer_list<PassInput> inputs, SetUniforms&& setUniforms) {
    ffglex::ScopedFramebufferUse use(target.framebuffer, context.host);
    glViewport(0, 0, target.width, target.height);
    ffglex::ScopedProgramUse programUse(program.ProgramId());
    ScopedSamplers samplers(program);
    for (const PassInput& input : inputs)
        samplers.Bind(input.sampler, input.texture);
    setUniforms(program);
    context.quad.Draw();
}

} // namespace fx
