/*
 * Builds a probe effect's program and runs it once per Draw, turning the quad's pixels into a
 * vector of floats. Build must succeed before Draw, and Release gives back both the program and
 * the quad. Draw nests its work in a scope, so the framebuffer and program guards end before the
 * saved viewport is restored.
 */
#include "ProbeProgram.h"

#include "FragmentAssembly.h"
#include "ScopedBindings.h"

namespace frameworktest {

bool ProbeProgram::Build(const ffglqs::Plugin& effect) {
    // The quad is initialised only if the program built, since && stops at the first failure.
    return program.Build(effect.VertexSource(),
                         ffglqs::AssembleFragmentSource(effect, effect.FragmentBody())) &&
           quad.Initialise(false);
}

void ProbeProgram::Release() {
    program.Release();
    quad.Release();
}

std::vector<float> ProbeProgram::Draw(const ffglex::OffscreenTarget& target,
                                      const std::vector<TextureOnUnit>& textures,
                                      const std::function<void()>& setUniforms) {
    GLint savedViewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, savedViewport);
    // Four floats per pixel: a 1x1 target gives 4. The cast comes first so that the product is
    // computed in size_t.
    std::vector<float> pixels(static_cast<size_t>(target.Width()) * target.Height() * 4);
    {
        ffglex::ScopedFramebufferUse use(target.Framebuffer(),
                                         ffglex::ScopedFramebufferUse::RestorePrevious);
        glViewport(0, 0, target.Width(), target.Height());
        ffglex::ScopedProgramUse programUse(program.ProgramId());
        // Runs after the program is put in use, because glUniform calls act on the current
        // program.
        setUniforms();
        for (const TextureOnUnit& binding : textures) {
            glActiveTexture(GL_TEXTURE0 + binding.unit);
            glBindTexture(GL_TEXTURE_2D, binding.texture);
        }
        quad.Draw();
        for (const TextureOnUnit& binding : textures) {
            glActiveTexture(GL_TEXTURE0 + binding.unit);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
        glActiveTexture(GL_TEXTURE0);
        // Must stay inside the scope: it reads the framebuffer bound at that moment, which is
        // still the target.
        glReadPixels(0, 0, target.Width(), target.Height(), GL_RGBA, GL_FLOAT, pixels.data());
    }
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    return pixels;
}

} // namespace frameworktest
