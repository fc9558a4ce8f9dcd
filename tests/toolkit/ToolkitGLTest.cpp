/*
 * Draws a quad into an offscreen target and reads the pixels back as an image. DrawInto sets the
 * framebuffer, viewport and program, draws, and puts them back before it calls ReadTarget, which
 * binds the framebuffer again for itself.
 */
#include "ToolkitGLTest.h"

#include "ScopedBindings.h"

namespace toolkittest {

headless::Image ToolkitGLTest::ReadTarget(const ffglex::OffscreenTarget& target) {
    headless::Image image(static_cast<uint32_t>(target.Width()),
                          static_cast<uint32_t>(target.Height()));
    ffglex::ScopedFramebufferUse use(target.Framebuffer(),
                                     ffglex::ScopedFramebufferUse::RestorePrevious);
    // Rows arrive bottom first, so y = 0 in the image is the bottom of the target.
    glReadPixels(0, 0, target.Width(), target.Height(), GL_RGBA, GL_UNSIGNED_BYTE, image.Data());
    return image;
}

headless::Image
ToolkitGLTest::DrawInto(const ffglex::OffscreenTarget& target, ffglex::GpuProgram& program,
                        const ffglex::ScreenQuad& quad,
                        const std::function<void(ffglex::GpuProgram&)>& setUniforms) {
    GLint savedViewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, savedViewport);
    {
        ffglex::ScopedFramebufferUse use(target.Framebuffer(),
                                         ffglex::ScopedFramebufferUse::RestorePrevious);
        glViewport(0, 0, target.Width(), target.Height());
        ffglex::ScopedProgramUse programUse(program.ProgramId());
        // Runs while the program is in use, because glUniform calls act on the current program.
        // Calling an empty std::function would throw.
        if (setUniforms)
            setUniforms(program);
        quad.Draw();
    }
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    return ReadTarget(target);
}

} // namespace toolkittest
