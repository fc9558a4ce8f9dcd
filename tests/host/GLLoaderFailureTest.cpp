/*
 * Instantiates a plugin first without and then with a current GL context, and expects both
 * attempts to fail because the loader keeps its first answer. Each attempt must also destroy its
 * instance without reaching InitialiseGL, and the host's GL state must come out unchanged.
 */
#include "CallLog.h"
#include "GLStateSnapshot.h"
#include "GLTest.h"
#include "PluginLibrary.h"
#include "PluginPaths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using headless::PluginLibrary;

using GLLoaderFailureTest = testsupport::GLTest;

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(GLLoaderFailureTest, FailureWithoutAContextIsRememberedOnceAContextExists) {
    // A private copy loads as a separate module, so its loader has never been attempted even if
    // this process already instantiated the probe.
    const std::filesystem::path copy = std::filesystem::temp_directory_path() /
                                       ("korvo-fresh-probe-" + std::to_string(getpid()) + ".so");
    // Overwriting keeps a leftover file of the same name from making the copy throw.
    std::filesystem::copy_file(ProbePluginPath, copy,
                               std::filesystem::copy_options::overwrite_existing);
    CallLog calls;
    const PluginLibrary library = PluginLibrary::Open(copy.string());
    // The loaded module stays mapped after its file is unlinked, so the copy can go before any
    // assertion ends the test.
    std::filesystem::remove(copy);
    ASSERT_EQ(library.Call(FF_INITIALISE_V2), FF_SUCCESS);
    calls.Take();
    const FFGLViewportStruct viewport{0, 0, 8, 8};
    const headless::GLStateSnapshot before = headless::GLStateSnapshot::Capture();

    Context().ReleaseCurrent();
    const FFAnswer withoutContext = library.Call(FF_INSTANTIATE_GL, &viewport);
    // The context has to be back before the second attempt and the closing snapshot, which both
    // rely on it.
    Context().MakeCurrent();
    EXPECT_EQ(withoutContext, FF_FAIL);
    const std::vector<std::string> firstAttempt = calls.Take();
    EXPECT_TRUE(Contains(firstAttempt, "Destroy")) << ::testing::PrintToString(firstAttempt);
    EXPECT_FALSE(Contains(firstAttempt, "InitialiseGL"));

    // A context is current this time, so the failure can only come from the remembered result.
    EXPECT_EQ(library.Call(FF_INSTANTIATE_GL, &viewport), FF_FAIL);
    const std::vector<std::string> secondAttempt = calls.Take();
    EXPECT_TRUE(Contains(secondAttempt, "Destroy")) << ::testing::PrintToString(secondAttempt);
    EXPECT_FALSE(Contains(secondAttempt, "InitialiseGL"));
    const std::vector<std::string> changes =
        headless::DescribeDifferences(before, headless::GLStateSnapshot::Capture());
    EXPECT_TRUE(changes.empty()) << ::testing::PrintToString(changes);
}

} // namespace
