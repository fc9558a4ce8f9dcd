/*
 * Prepares the programs and quad before each test and releases them afterwards, together with the
 * fields, pictures and pairs the test asked for. The releases and the viewport come before the
 * base class's TearDown, which checks the GL state. Two free helpers skip a pass's warm-up and
 * compare grids.
 */
#include "FieldPassGLTest.h"

#include "ScopedBindings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace frameworktest {

void FieldPassGLTest::SetUp() {
    StateKeepingGLTest::SetUp();
    // A fatal failure in the base only leaves the base's own function, so it has to be asked for
    // here before any GL call.
    if (HasFatalFailure())
        return;
    glGetIntegerv(GL_VIEWPORT, viewportAtStart.data());
    ASSERT_TRUE(programs.BuildForFrames(frameworktest::FieldPrograms(true, true)));
    ASSERT_TRUE(programs.EnsureReveal());
    ASSERT_TRUE(programs.EnsureBlit());
    ASSERT_TRUE(quad.Initialise(false));
}

void FieldPassGLTest::TearDown() {
    fields.Release();
    programs.Release();
    quad.Release();
    for (ffglex::OffscreenTarget& picture : pictures)
        picture.Release();
    for (fx::TargetPair& pair : pairs)
        pair.Release();
    glViewport(viewportAtStart[0], viewportAtStart[1], viewportAtStart[2], viewportAtStart[3]);
    StateKeepingGLTest::TearDown();
}

fx::PassContext FieldPassGLTest::Passes() const {
    return fx::PassContext{quad, ffglex::FramebufferBindings::Current()};
}

const ffglex::OffscreenTarget& FieldPassGLTest::Picture(const TexelGrid& grid) {
    // A deque keeps references to earlier pictures valid as more are added, so a test can hold
    // several at once.
    pictures.push_back(UploadTexelGrid(grid));
    EXPECT_TRUE(pictures.back().IsCreated());
    return pictures.back();
}

fx::TargetPair& FieldPassGLTest::Pair(int width, int height, GLint internalFormat) {
    pairs.emplace_back();
    EXPECT_TRUE(pairs.back().Create(width, height, internalFormat));
    return pairs.back();
}

void SkipWarmup(fx::PingPong& cursor) {
    for (int frame = 0; frame < fx::PingPong::WarmupFrames; ++frame)
        cursor.CountDown();
}

double LargestDifference(const TexelGrid& actual, const TexelGrid& expected,
                         const std::array<bool, 4>& channels) {
    // Infinity exceeds any finite tolerance, and returning here keeps the loop within both grids.
    if (actual.width != expected.width || actual.height != expected.height)
        return std::numeric_limits<double>::infinity();
    double largest = 0.0;
    for (size_t i = 0; i < actual.texels.size(); ++i)
        for (size_t c = 0; c < 4; ++c)
            if (channels[c])
                largest = std::max(largest, std::fabs(static_cast<double>(actual.texels[i][c]) -
                                                      static_cast<double>(expected.texels[i][c])));
    return largest;
}

} // namespace frameworktest
