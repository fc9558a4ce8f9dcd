#include "SharedGLContext.h"

namespace testsupport {

headless::GLContext& SharedGLContext() {
    // Never released nor destroyed: the driver tears it down with the process, after the last
    // test.
    static headless::GLContext* const context =
        new headless::GLContext(headless::GLContext::Create());
    return *context;
}

} // namespace testsupport
