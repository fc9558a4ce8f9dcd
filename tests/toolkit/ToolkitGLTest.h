// Fixture of the toolkit's in-process GL tests. On top of the shared context and the failure on
// GL error messages, it holds the toolkit to the host's contract: the GL state a test finds is
// the state it leaves.
#pragma once

#include "GLStateSnapshot.h"
#include "GLTest.h"
#include "GpuProgram.h"
#include "Image.h"
#include "ImageComparison.h"
#include "OffscreenTarget.h"
#include "ScreenQuad.h"

#include <functional>

namespace toolkittest {

class ToolkitGLTest : public testsupport::GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A compile failure is reported by the driver's shader compiler as an error message; that is
    // expected of a broken shader. Anything else (an API error) still fails the test.
    void AcceptShaderCompilerMessages();

    static headless::Image ReadTarget(const ffglex::OffscreenTarget& target);
    // Draws quad with program over the whole target, after setUniforms, and reads the target.
    static headless::Image
    DrawInto(const ffglex::OffscreenTarget& target, ffglex::GpuProgram& program,
             const ffglex::ScreenQuad& quad,
             const std::function<void(ffglex::GpuProgram&)>& setUniforms = {});

private:
    headless::GLStateSnapshot stateAtStart;
};

// An image of the given size in which every pixel is colour(x, y).
headless::Image ImageOf(uint32_t width, uint32_t height,
                        const std::function<headless::Rgba8(uint32_t, uint32_t)>& colour);

// 0..1 to an 8-bit channel, rounded to nearest as GL writes normalised values.
uint8_t ToChannel(double value);

} // namespace toolkittest
