// Fixture of the tests that drive the framework's field passes one at a time: the pass programs
// and the screen quad as an instance has them after GL initialisation, field targets the test
// sizes itself, and pictures it hands to the passes. A pass leaves the viewport on its target for
// the frame's stage to restore; the fixture puts the test's viewport back before the state check.
#pragma once

#include "OffscreenTarget.h"
#include "ScreenQuad.h"
#include "StateKeepingGLTest.h"
#include "TexelGrid.h"
#include "passes/PassDraw.h"
#include "passes/PassPrograms.h"
#include "targets/FieldTargets.h"
#include "targets/TargetPair.h"

#include <GL/glew.h>

#include <array>
#include <deque>

namespace frameworktest {

// The programs of an effect with or without the motion field and the inertia low-pass, and none
// of the optional passes.
inline fx::FrameProgramChoice FieldPrograms(bool motion, bool inertia) {
    fx::FrameProgramChoice choice;
    choice.motion = motion;
    choice.inertia = inertia;
    return choice;
}

class FieldPassGLTest : public testsupport::StateKeepingGLTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The bindings in place now stand for the host's.
    fx::PassContext Passes() const;
    // A picture as a host would hand it in (RGBA32F), released with the fixture.
    const ffglex::OffscreenTarget& Picture(const TexelGrid& grid);
    // A pair of targets released with the fixture.
    fx::TargetPair& Pair(int width, int height, GLint internalFormat);

    fx::PassPrograms programs;
    fx::FieldTargets fields;
    ffglex::ScreenQuad quad;

private:
    std::array<GLint, 4> viewportAtStart{};
    std::deque<ffglex::OffscreenTarget> pictures;
    std::deque<fx::TargetPair> pairs;
};

// Counts a pass's warm-up down as its first two frames would, so that a test can hand the pass
// the previous state it wants.
void SkipWarmup(fx::PingPong& cursor);

// Largest difference between two grids over the channels whose flag is set; infinite when their
// sizes differ.
double LargestDifference(const TexelGrid& actual, const TexelGrid& expected,
                         const std::array<bool, 4>& channels = {true, true, true, true});

} // namespace frameworktest
