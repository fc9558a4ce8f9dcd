/*
 * Tests the loader's decisions with fake load functions and made-up GLEW results, without creating
 * a GL context. GLLoaderState runs a load function once and repeats its answer, while
 * AcceptGLLoaderResult judges which results count as success.
 */
#include "GLLoader.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <ostream>

namespace {

// Shared by the two fakes and both state tests, so each test resets it before counting.
int loadCalls = 0;

bool LoadSucceeds() {
    ++loadCalls;
    return true;
}

bool LoadFails() {
    ++loadCalls;
    return false;
}

TEST(GLLoaderStateTest, LoadsOnceAndRemembersSuccess) {
    loadCalls = 0;
    GLLoaderState state;
    EXPECT_FALSE(state.Attempted());
    EXPECT_TRUE(state.EnsureLoaded(&LoadSucceeds));
    // Passing the opposite loader proves that the answer is remembered: running LoadFails would
    // return false and raise the count to 2.
    EXPECT_TRUE(state.EnsureLoaded(&LoadFails));
    EXPECT_EQ(loadCalls, 1);
    EXPECT_TRUE(state.Attempted());
    EXPECT_TRUE(state.Ready());
}

TEST(GLLoaderStateTest, RemembersFailureWithoutTryingAgain) {
    loadCalls = 0;
    GLLoaderState state;
    EXPECT_FALSE(state.EnsureLoaded(&LoadFails));
    EXPECT_FALSE(state.EnsureLoaded(&LoadSucceeds));
    EXPECT_EQ(loadCalls, 1);
    // After a failure the two queries differ: an attempt was made, but nothing is ready.
    EXPECT_TRUE(state.Attempted());
    EXPECT_FALSE(state.Ready());
}

struct LoaderAnswer {
    const char* name;
    GLenum glewResult;
    bool contextCurrent;
    bool coreEntryLoaded;
    bool accepted;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const LoaderAnswer& c, std::ostream* out) {
    *out << c.name;
}

class GLLoaderAcceptanceTest : public ::testing::TestWithParam<LoaderAnswer> {};

TEST_P(GLLoaderAcceptanceTest, AcceptsNoGlxDisplayOnlyWithALoadedCurrentContext) {
    const LoaderAnswer& answer = GetParam();
    EXPECT_EQ(
        AcceptGLLoaderResult(answer.glewResult, answer.contextCurrent, answer.coreEntryLoaded),
        answer.accepted);
}

// A missing GLX display is forgiven only if a context is current and the core entry point loaded,
// as happens under EGL. Clearing either flag turns the answer to false. The other errors are
// refused even with both flags true.
INSTANTIATE_TEST_SUITE_P(
    Answers, GLLoaderAcceptanceTest,
    ::testing::Values(
        LoaderAnswer{"Ok", GLEW_OK, true, true, true},
        LoaderAnswer{"NoGlxDisplayUnderEgl", GLEW_ERROR_NO_GLX_DISPLAY, true, true, true},
        LoaderAnswer{"NoGlxDisplayWithoutContext", GLEW_ERROR_NO_GLX_DISPLAY, false, true, false},
        LoaderAnswer{"NoGlxDisplayWithoutEntryPoints", GLEW_ERROR_NO_GLX_DISPLAY, true, false,
                     false},
        LoaderAnswer{"NoGLVersion", GLEW_ERROR_NO_GL_VERSION, true, true, false},
        LoaderAnswer{"TooOldGL", GLEW_ERROR_GL_VERSION_10_ONLY, true, true, false}),
    [](const ::testing::TestParamInfo<LoaderAnswer>& info) { return info.param.name; });

} // namespace
