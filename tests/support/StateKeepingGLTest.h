// Fixture of GL tests that must leave the context as they found it, as plugin code must leave a
// host's: on top of GLTest, a difference between the GL state at the end of the test and at its
// start fails the test.
#pragma once

#include "GLStateSnapshot.h"
#include "GLTest.h"

namespace testsupport {

class StateKeepingGLTest : public GLTest {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    headless::GLStateSnapshot stateAtStart;
};

} // namespace testsupport
