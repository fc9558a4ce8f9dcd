// The one GL context of a test process, created and made current on first use and kept until
// the process ends.
#pragma once

#include "GLContext.h"

namespace testsupport {

// Throws std::runtime_error when the context cannot be created.
headless::GLContext& SharedGLContext();

} // namespace testsupport
