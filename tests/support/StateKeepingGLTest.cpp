/*
 * Captures the GL state once the base fixture has made the context current, and compares it before
 * the base fixture's own closing checks.
 */
#include "StateKeepingGLTest.h"

#include <string>

namespace testsupport {

void StateKeepingGLTest::SetUp() {
    GLTest::SetUp();
    stateAtStart = headless::GLStateSnapshot::Capture();
}

void StateKeepingGLTest::TearDown() {
    for (const std::string& difference :
         headless::DescribeDifferences(stateAtStart, headless::GLStateSnapshot::Capture()))
        ADD_FAILURE() << "GL state left changed: " << difference;
    GLTest::TearDown();
}

} // namespace testsupport
