/*
 * Checks what plugins say about their abilities: fixed capabilities, the thumbnail, the status of
 * inputs and the enabling of a capability. The first two are asked of the library alone, without
 * an instance or a GL context. Input status and enabling go to an instance, which comes from the
 * probe fixture or from a session made in the test. Three plugins with different declarations are
 * used, so that an answer fixed in the shared code would be wrong for at least one of them.
 */
#include "GLTest.h"
#include "PluginLibrary.h"
#include "PluginPaths.h"
#include "PluginSession.h"
#include "ProbeInstanceTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using headless::PluginLibrary;
using headless::PluginSession;

struct CapabilityCase {
    const char* name;
    // Held by address and read only when the test runs, so building the case does not depend on
    // the path string being initialised already.
    const std::string* plugin;
    uint32_t capability;
    FFAnswer answer;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const CapabilityCase& c, std::ostream* out) {
    *out << c.name;
}

class CapabilityTest : public ::testing::TestWithParam<CapabilityCase> {};

// The capability number travels as the call's input value, and the answer is compared as a plain
// number, whether it is a yes or no or a count.
TEST_P(CapabilityTest, AnswersFromThePrototypesFields) {
    const CapabilityCase& c = GetParam();
    const PluginLibrary library = PluginLibrary::Open(*c.plugin);
    EXPECT_EQ(library.Call(FF_GET_PLUGIN_CAPS, c.capability), c.answer);
}

// The shipped effect takes one input and host time; the probe up to two inputs; the capability
// plugin no time, no inputs (its minimum of -1 shows as 0) and top-left textures.
INSTANTIATE_TEST_SUITE_P(
    Plugins, CapabilityTest,
    ::testing::Values(
        CapabilityCase{"ShippedTime", &ShippedPluginPath, FF_CAP_SET_TIME, 1},
        CapabilityCase{"ShippedMinimumInputs", &ShippedPluginPath, FF_CAP_MINIMUM_INPUT_FRAMES, 1},
        CapabilityCase{"ShippedMaximumInputs", &ShippedPluginPath, FF_CAP_MAXIMUM_INPUT_FRAMES, 1},
        CapabilityCase{"ShippedTopLeft", &ShippedPluginPath, FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION,
                       0},
        CapabilityCase{"ShippedUnknown", &ShippedPluginPath, 99, 0},
        CapabilityCase{"ProbeMaximumInputs", &ProbePluginPath, FF_CAP_MAXIMUM_INPUT_FRAMES, 2},
        CapabilityCase{"CapabilityTime", &CapabilityPluginPath, FF_CAP_SET_TIME, 0},
        CapabilityCase{"CapabilityNegativeMinimum", &CapabilityPluginPath,
                       FF_CAP_MINIMUM_INPUT_FRAMES, 0},
        CapabilityCase{"CapabilityMaximumInputs", &CapabilityPluginPath,
                       FF_CAP_MAXIMUM_INPUT_FRAMES, 0},
        CapabilityCase{"CapabilityTopLeft", &CapabilityPluginPath,
                       FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION, 1}),
    [](const ::testing::TestParamInfo<CapabilityCase>& info) { return info.param.name; });

TEST(ThumbnailTest, ZeroesTheSizeAndFailsWithoutTouchingThePixels) {
    const PluginLibrary library = PluginLibrary::Open(ShippedPluginPath);
    // The fill is a pattern that a written thumbnail is unlikely to repeat, so any write into the
    // 1024 bytes shows in the last check.
    std::vector<unsigned char> pixels(16 * 16 * 4, 0xAB);
    ThumbnailStruct thumbnail{16, 16, pixels.data()};
    EXPECT_EQ(library.Call(FF_GET_THUMBNAIL, &thumbnail), FF_FAIL);
    EXPECT_EQ(thumbnail.width, 0u);
    EXPECT_EQ(thumbnail.height, 0u);
    EXPECT_EQ(pixels, std::vector<unsigned char>(16 * 16 * 4, 0xAB));
}

using ProbeCapabilityTest = ProbeInstanceTest;

// The probe takes up to two inputs, so indices 0 and 1 are in use and 2 is the first one refused.
// The largest value guards against a signed comparison, where it would be -1 and pass as below the
// maximum.
TEST_F(ProbeCapabilityTest, InputStatusBelowTheMaximumOnly) {
    EXPECT_EQ(Call(FF_GET_INPUT_STATUS, 0), 1u);
    EXPECT_EQ(Call(FF_GET_INPUT_STATUS, 1), 1u);
    EXPECT_EQ(Call(FF_GET_INPUT_STATUS, 2), FF_FAIL);
    EXPECT_EQ(Call(FF_GET_INPUT_STATUS, 0xFFFFFFFFu), FF_FAIL);
}

TEST_F(ProbeCapabilityTest, TopLeftOrientationCannotBeEnabledWhenUnsupported) {
    EXPECT_EQ(Call(FF_ENABLE_PLUGIN_CAP, FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION), FF_FAIL);
}

using CapabilityPluginGLTest = testsupport::GLTest;

TEST_F(CapabilityPluginGLTest, EnablesOnlyTheSupportedTopLeftOrientation) {
    const PluginLibrary library = PluginLibrary::Open(CapabilityPluginPath);
    // Enabling needs an instance, and instantiating one needs the GL context this fixture
    // provides.
    PluginSession session = PluginSession::Instantiate(library, FFGLViewportStruct{0, 0, 8, 8});
    // The plugin does not take host time, so this request must be refused while the next one is
    // accepted.
    EXPECT_EQ(session.Call(FF_ENABLE_PLUGIN_CAP, FF_CAP_SET_TIME), FF_FAIL);
    EXPECT_EQ(session.Call(FF_ENABLE_PLUGIN_CAP, FF_CAP_TOP_LEFT_TEXTURE_ORIENTATION), FF_SUCCESS);
    // With a maximum of 0 inputs even the first index is out of range.
    EXPECT_EQ(session.Call(FF_GET_INPUT_STATUS, 0), FF_FAIL);
    EXPECT_EQ(session.Deinstantiate(), FF_SUCCESS);
    EXPECT_TRUE(session.StateChanges().empty()) << ::testing::PrintToString(session.StateChanges());
}

} // namespace
