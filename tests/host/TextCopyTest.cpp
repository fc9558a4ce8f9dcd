/*
 * Checks the requests in which the host supplies a buffer and the plugin copies a group or display
 * name into it. The copy is cut at the stated size and gets no terminator, so the suite compares
 * the whole buffer, including the bytes that must stay untouched. The remaining tests cover a name
 * changed on the instance and a request without a buffer.
 */
#include "ProbeInstanceTest.h"
#include "TestPluginProtocol.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using namespace testplugin;

struct TextCopyCase {
    const char* name;
    uint32_t code;
    uint32_t index;
    // The size stated in the request, which may be smaller than the real array of 16 bytes.
    uint32_t bufferSize;
    FFAnswer answer;
    // The whole 16-byte buffer afterwards; it starts as 16 '#'.
    std::string buffer;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const TextCopyCase& c, std::ostream* out) {
    *out << c.name;
}

class TextCopyTest : public ProbeInstanceTest,
                     public ::testing::WithParamInterface<TextCopyCase> {};

TEST_P(TextCopyTest, CopiesAtMostTheBufferSizeWithoutTerminator) {
    const TextCopyCase& c = GetParam();
    char buffer[16];
    // The filler makes a stray terminator or a write beyond the stated size visible: "Colour" with
    // size 10 must leave all ten bytes after it as '#'.
    std::fill(std::begin(buffer), std::end(buffer), '#');
    const TextRequestStruct request{c.index, buffer, c.bufferSize};
    // An empty group or a missing entry still succeeds and writes nothing, whereas a size of 0
    // fails.
    EXPECT_EQ(Call(c.code, &request), c.answer);
    EXPECT_EQ(std::string(buffer, sizeof buffer), c.buffer);
}

// The group of Level is "Colour" (6 bytes), its display name "Level Amount" (12 bytes).
INSTANTIATE_TEST_SUITE_P(
    Requests, TextCopyTest,
    ::testing::Values(TextCopyCase{"GroupIntoSmallBuffer", FF_GET_PARAMETER_GROUP, ProbeLevel, 4,
                                   FF_SUCCESS, "Colo############"},
                      TextCopyCase{"GroupIntoLargeBuffer", FF_GET_PARAMETER_GROUP, ProbeLevel, 10,
                                   FF_SUCCESS, "Colour##########"},
                      TextCopyCase{"EmptyGroup", FF_GET_PARAMETER_GROUP, ProbeCaption, 10,
                                   FF_SUCCESS, "################"},
                      TextCopyCase{"GroupOfMissingEntry", FF_GET_PARAMETER_GROUP, 99, 10,
                                   FF_SUCCESS, "################"},
                      TextCopyCase{"GroupIntoEmptyBuffer", FF_GET_PARAMETER_GROUP, ProbeLevel, 0,
                                   FF_FAIL, "################"},
                      TextCopyCase{"DisplayNameIntoSmallBuffer", FF_GET_PARAMETER_DISPLAY_NAME,
                                   ProbeLevel, 5, FF_SUCCESS, "Level###########"},
                      TextCopyCase{"DisplayNameIntoLargeBuffer", FF_GET_PARAMETER_DISPLAY_NAME,
                                   ProbeLevel, 16, FF_SUCCESS, "Level Amount####"},
                      TextCopyCase{"DisplayNameOfMissingEntry", FF_GET_PARAMETER_DISPLAY_NAME, 99,
                                   16, FF_SUCCESS, "################"},
                      TextCopyCase{"DisplayNameIntoEmptyBuffer", FF_GET_PARAMETER_DISPLAY_NAME,
                                   ProbeLevel, 0, FF_FAIL, "################"}),
    [](const ::testing::TestParamInfo<TextCopyCase>& info) { return info.param.name; });

using ProbeDisplayNameTest = ProbeInstanceTest;

TEST_F(ProbeDisplayNameTest, ComesFromTheInstancesOwnTable) {
    // Writing Wild makes the probe rename Count on this instance, while the prototype keeps the
    // name it was declared with.
    ASSERT_EQ(session->SetParameter(ProbeMode, ProbeModeWild), FF_SUCCESS);
    char buffer[16] = {};
    // Offering one byte less than the array keeps the final zero from the initialiser, since the
    // copy adds no terminator and EXPECT_STREQ needs one.
    const TextRequestStruct request{ProbeCount, buffer, sizeof buffer - 1};
    EXPECT_EQ(Call(FF_GET_PARAMETER_DISPLAY_NAME, &request), FF_SUCCESS);
    EXPECT_STREQ(buffer, "Count (wild)");
}

TEST_F(ProbeDisplayNameTest, BufferlessRequestIsRefused) {
    // The size is valid here, so the null pointer alone causes the refusal.
    const TextRequestStruct request{ProbeLevel, nullptr, 16};
    EXPECT_EQ(Call(FF_GET_PARAMETER_DISPLAY_NAME, &request), FF_FAIL);
    EXPECT_EQ(Call(FF_GET_PARAMETER_GROUP, &request), FF_FAIL);
}

} // namespace
