// Fixture of the toolkit's in-process GL tests. On top of the shared context and the failure on
// GL error messages, it holds the toolkit to the host's contract: the GL state a test finds is
// the state it leaves.
#pragma once

#include "ExpectedPixels.h"
#include "GpuProgram.h"
#include "Image.h"
#include "ImageComparison.h"
#include "OffscreenTarget.h"
#include "ScreenQuad.h"
#include "StateKeepingGLTest.h"

#include <functional>

namespace toolkittest {

using testsupport::ImageOf;
using testsupport::ToChannel;

class ToolkitGLTest : public testsupport::StateKeepingGLTest {
protected:
    static headless::Image ReadTarget(const ffglex::OffscreenTarget& target);
    // Draws quad with program over the whole target, after setUniforms, and reads the target.
    static headless::Image
    DrawInto(const ffglex::OffscreenTarget& target, ffglex::GpuProgram& program,
             const ffglex::ScreenQuad& quad,
             const std::function<void(ffglex::GpuProgram&)>& setUniforms = {});
};

} // namespace toolkittest
