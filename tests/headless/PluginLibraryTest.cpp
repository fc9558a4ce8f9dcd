/*
 * Opens shared libraries through PluginLibrary and checks both outcomes. Failed opens go through
 * OpenFailure, which turns the exception into text to search; the last test opens the probe plugin
 * and compares its decoded answers with the values in TestPluginProtocol.h.
 */
#include "PluginLibrary.h"
#include "TestPluginProtocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using headless::PluginLibrary;

const std::string probePath = KORVO_TEST_PLUGIN_DIR "/KorvoTestProbe.so";

// Only std::runtime_error is caught, so an exception of another type reaches the test and fails
// it.
std::string OpenFailure(const std::string& path) {
    try {
        PluginLibrary::Open(path);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "";
}

TEST(PluginLibraryTest, MissingFileFailsWithTheLoadersReason) {
    const std::string path = KORVO_TEST_PLUGIN_DIR "/NoSuchPlugin.so";
    const std::string failure = OpenFailure(path);
    EXPECT_NE(failure.find(path), std::string::npos) << failure;
    EXPECT_NE(failure.find("No such file"), std::string::npos) << failure;
}

TEST(PluginLibraryTest, LibraryWithoutTheEntryPointIsRefused) {
    // The C maths library exists but exports no plugMain, so loading it gets past the missing-file
    // case.
    const std::string failure = OpenFailure("libm.so.6");
    EXPECT_NE(failure.find("plugMain"), std::string::npos) << failure;
}

TEST(PluginLibraryTest, TypedCallsDecodeTheAnswers) {
    const PluginLibrary library = PluginLibrary::Open(probePath);
    // ASSERT ends the test here, before the dereferences below could touch an empty result.
    ASSERT_TRUE(library.Info());
    EXPECT_EQ(std::string(library.Info()->uniqueId, 4), "KTPR");
    ASSERT_TRUE(library.ExtendedInfo());
    EXPECT_EQ(library.ExtendedInfo()->pluginMajorVersion, 2u);
    EXPECT_STREQ(library.ExtendedInfo()->description, "Exercises the host interface");
    EXPECT_EQ(library.ParameterCount(), testplugin::ProbeParameterCount);
    EXPECT_EQ(library.ParameterName(testplugin::ProbeCaption), "Caption");
    // Valid indices are 0 to 7, so 99 must give an empty result.
    EXPECT_FALSE(library.ParameterName(99));
    EXPECT_EQ(library.ParameterType(testplugin::ProbeCaption), FF_TYPE_TEXT);
    EXPECT_EQ(library.ParameterType(99), std::nullopt);
}

} // namespace
