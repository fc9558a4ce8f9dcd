#include "SharedGLContext.h"

namespace testsupport {

headless::GLContext& SharedGLContext() {
    // Never released: the driver tears it down with the process, after the last test.
    static headless::GLContext context = headless::GLContext::Create();
    return context;
}

} // namespace testsupport
