// Fixture of every test that touches GL: the shared context is current, the debug message log
// starts empty, and a GL error message (or any high-severity message) fails the test, as does an
// owner of GL objects destroyed or overwritten while it still held some (DroppedHandles.h).
#pragma once

#include "GLContext.h"

#include <gtest/gtest.h>

namespace testsupport {

class GLTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    headless::GLContext& Context() { return *context; }
    headless::DebugMessageLog& DebugMessages() { return context->DebugMessages(); }
    // A compile failure is reported by the driver's shader compiler as an error message; that is
    // expected of a broken shader. Anything else (an API error) still fails the test.
    void AcceptShaderCompilerMessages();

private:
    headless::GLContext* context = nullptr;
};

} // namespace testsupport
