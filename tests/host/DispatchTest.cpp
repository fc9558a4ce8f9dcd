/*
 * Sends the plugin entry point calls it must turn down: unknown codes, instance codes without an
 * instance, and structure codes with a null input. Each must come back with a defined failure
 * answer instead of a crash. For the probe, the call log also proves that no instance method was
 * reached, since the probe records its instance calls there. The lists of codes are the heart of
 * the tests; a newly supported code has to leave the unknown list and join those that fit it.
 */
#include "CallLog.h"
#include "PluginLibrary.h"
#include "PluginPaths.h"
#include "ProbeInstanceTest.h"
#include "TestPluginProtocol.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using headless::PluginLibrary;

// Answers are 64 bits wide but the failure value has 32. Written out in full, it rejects a
// sign-extended answer of 0xFFFFFFFFFFFFFFFF, which would look the same in the low half.
constexpr FFAnswer FailAnswer = 0x00000000FFFFFFFFull;

class UnknownCodeTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(UnknownCodeTest, AnswersFailInTheLowHalfOnly) {
    const PluginLibrary library = PluginLibrary::Open(ShippedPluginPath);
    EXPECT_EQ(library.Call(GetParam()), FailAnswer);
}

// Takes in gaps between the known codes as well as values far beyond them; 0x80000000 and
// 0xFFFFFFFF would turn negative if the code were handled as a signed number.
INSTANTIATE_TEST_SUITE_P(Codes, UnknownCodeTest,
                         ::testing::Values(1u, 3u, 11u, 12u, 14u, 24u, 25u, 26u, 27u, 28u, 29u, 30u,
                                           52u, 53u, 1000u, 0x80000000u, 0xFFFFFFFFu),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             // Names the test after its code, so a failure shows which one was
                             // answered wrongly instead of its position in the list.
                             return "Code" + std::to_string(info.param);
                         });

class NullInstanceTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(NullInstanceTest, AnswersFailAndReachesNoInstance) {
    // Created before the library is opened, so the variable naming the log is already set when the
    // probe could first look for it.
    CallLog calls;
    const PluginLibrary library = PluginLibrary::Open(ProbePluginPath);
    // A zeroed structure large enough for every input, so only the missing instance can fail.
    alignas(8) unsigned char input[64] = {};
    EXPECT_EQ(library.Call(GetParam(), input, nullptr), FailAnswer);
    // An empty log shows that the call was turned down before any instance method ran.
    EXPECT_EQ(calls.Take(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(InstanceCodes, NullInstanceTest,
                         ::testing::Values(FF_GET_PARAMETER_DISPLAY, FF_SET_PARAMETER,
                                           FF_GET_PARAMETER, FF_GET_INPUT_STATUS, FF_PROCESS_OPENGL,
                                           FF_DEINSTANTIATE_GL, FF_SET_TIME, FF_CONNECT,
                                           FF_DISCONNECT, FF_RESIZE, FF_SET_PARAMETER_ELEMENT_VALUE,
                                           FF_SET_BEATINFO, FF_SET_HOSTINFO, FF_SET_SAMPLERATE,
                                           FF_GET_PARAMETER_EVENTS, FF_ENABLE_PLUGIN_CAP,
                                           FF_GET_PARAMETER_DISPLAY_NAME),
                         [](const ::testing::TestParamInfo<uint32_t>& info) {
                             return "Code" + std::to_string(info.param);
                         });

// A code that expects a pointer to a structure or text, with the answer it owes when that pointer
// is null.
struct NullInputCase {
    uint32_t code;
    FFAnswer answer;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const NullInputCase& c, std::ostream* out) {
    *out << c.code;
}

class NullInputTest : public ProbeInstanceTest,
                      public ::testing::WithParamInterface<NullInputCase> {};

TEST_P(NullInputTest, AnswersFailureAndTouchesNothing) {
    const NullInputCase& c = GetParam();
    // The input 0 is the null pointer here. The instance comes from the fixture and is valid, so
    // only the missing input can cause the failure.
    EXPECT_EQ(Call(c.code, 0), c.answer);
    EXPECT_EQ(calls.Take(), std::vector<std::string>{});
    // The instance still answers as before.
    EXPECT_EQ(Call(FF_GET_PARAMETER, testplugin::ProbeLevel), headless::AnswerFromFloat(0.25f));
}

// The element name and the file extension answer 0, a null string for the host, where the other
// codes answer with the failure value.
INSTANTIATE_TEST_SUITE_P(
    StructureCodes, NullInputTest,
    ::testing::Values(
        NullInputCase{FF_SET_PARAMETER, FailAnswer}, NullInputCase{FF_PROCESS_OPENGL, FailAnswer},
        NullInputCase{FF_INSTANTIATE_GL, FailAnswer}, NullInputCase{FF_SET_TIME, FailAnswer},
        NullInputCase{FF_RESIZE, FailAnswer}, NullInputCase{FF_GET_PARAMETER_ELEMENT_NAME, 0},
        NullInputCase{FF_GET_PARAMETER_ELEMENT_VALUE, FailAnswer},
        NullInputCase{FF_SET_PARAMETER_ELEMENT_VALUE, FailAnswer},
        NullInputCase{FF_SET_BEATINFO, FailAnswer}, NullInputCase{FF_SET_HOSTINFO, FailAnswer},
        NullInputCase{FF_GET_RANGE, FailAnswer}, NullInputCase{FF_GET_THUMBNAIL, FailAnswer},
        NullInputCase{FF_GET_FILE_PARAMETER_EXTENSION, 0},
        NullInputCase{FF_GET_PARAMETER_EVENTS, FailAnswer},
        NullInputCase{FF_GET_SEPARATOR_ELEMENT_INDEX, FailAnswer},
        NullInputCase{FF_GET_PARAMETER_GROUP, FailAnswer},
        NullInputCase{FF_GET_PARAMETER_DISPLAY_NAME, FailAnswer}),
    [](const ::testing::TestParamInfo<NullInputCase>& info) {
        // The code alone makes a unique name, so a code may appear only once in the list above.
        return "Code" + std::to_string(info.param.code);
    });

} // namespace
