#include "GLTest.h"

#include "DroppedHandles.h"
#include "SharedGLContext.h"

#include <exception>

namespace testsupport {

void GLTest::SetUp() {
    try {
        context = &SharedGLContext();
        // A test that let go of the context on purpose and then failed must not take the
        // following tests of the process down with it.
        if (!context->IsCurrent())
            context->MakeCurrent();
    } catch (const std::exception& error) {
        context = nullptr;
        GTEST_FAIL() << "no GL context: " << error.what();
    }
    context->DebugMessages().Clear();
    TakeDroppedHandleReports();
}

void GLTest::TearDown() {
    if (const uint64_t dropped = TakeDroppedHandleReports())
        ADD_FAILURE() << dropped << " GL handle owner(s) dropped while still holding GL objects "
                      << "(named on standard error)";
    if (context == nullptr)
        return;
    for (const headless::DebugMessage& message : context->DebugMessages().Errors())
        ADD_FAILURE() << "GL debug message: " << headless::Describe(message);
}

void GLTest::AcceptShaderCompilerMessages() {
    for (const headless::DebugMessage& message : DebugMessages().Errors())
        EXPECT_EQ(message.source, static_cast<GLenum>(GL_DEBUG_SOURCE_SHADER_COMPILER))
            << headless::Describe(message);
    DebugMessages().Clear();
}

} // namespace testsupport
