#include "ToolkitGLTest.h"

#include "ScopedBindings.h"

#include <algorithm>
#include <cmath>

namespace toolkittest {

void ToolkitGLTest::SetUp() {
    GLTest::SetUp();
    stateAtStart = headless::GLStateSnapshot::Capture();
}

void ToolkitGLTest::TearDown() {
    for (const std::string& difference :
         headless::DescribeDifferences(stateAtStart, headless::GLStateSnapshot::Capture()))
        ADD_FAILURE() << "GL state left changed: " << difference;
    GLTest::TearDown();
}

void ToolkitGLTest::AcceptShaderCompilerMessages() {
    for (const headless::DebugMessage& message : DebugMessages().Errors())
        EXPECT_EQ(message.source, static_cast<GLenum>(GL_DEBUG_SOURCE_SHADER_COMPILER))
            << headless::Describe(message);
    DebugMessages().Clear();
}

headless::Image ToolkitGLTest::ReadTarget(const ffglex::OffscreenTarget& target) {
    headless::Image image(static_cast<uint32_t>(target.Width()),
                          static_cast<uint32_t>(target.Height()));
    ffglex::ScopedFramebufferUse use(target.Framebuffer(),
                                     ffglex::ScopedFramebufferUse::RestorePrevious);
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
        if (setUniforms)
            setUniforms(program);
        quad.Draw();
    }
    glViewport(savedViewport[0], savedViewport[1], savedViewport[2], savedViewport[3]);
    return ReadTarget(target);
}

headless::Image ImageOf(uint32_t width, uint32_t height,
                        const std::function<headless::Rgba8(uint32_t, uint32_t)>& colour) {
    headless::Image image(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            image.SetPixel(x, y, colour(x, y));
    return image;
}

uint8_t ToChannel(double value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

} // namespace toolkittest
