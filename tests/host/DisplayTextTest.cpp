/*
 * Formats one number per case into a caller-owned buffer and checks three things: the returned
 * pointer is the buffer itself, the text matches, and the bytes behind the text are zero.
 */
#include "DisplayText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct DisplayCase {
    const char* name;
    double value;
    const char* expected;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const DisplayCase& c, std::ostream* out) {
    *out << c.name;
}

class DisplayTextTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTextTest, KeepsAtMostFifteenCharactersOfPercentF) {
    const DisplayCase& c = GetParam();
    DisplayTextBuffer buffer;
    // Junk in the buffer exposes a byte the formatter leaves untouched; a zeroed one would pass
    // the tail check by itself.
    buffer.fill('#');
    const char* text = FormatDisplayValue(c.value, buffer);
    EXPECT_EQ(text, buffer.data());
    EXPECT_STREQ(text, c.expected);
    // Everything after the text is zero, never left over from an earlier value.
    for (size_t i = std::string(c.expected).size(); i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], '\0') << "byte " << i;
}

// HundredMillion prints as 16 characters with six decimals, so one decimal is lost. Huge has 31
// digits before the point, so only its first 15 remain.
INSTANTIATE_TEST_SUITE_P(
    Values, DisplayTextTest,
    ::testing::Values(DisplayCase{"Quarter", 0.25, "0.250000"},
                      DisplayCase{"Zero", 0.0, "0.000000"},
                      DisplayCase{"Negative", -1.5, "-1.500000"},
                      DisplayCase{"HundredMillion", 100000000.0, "100000000.00000"},
                      DisplayCase{"Huge", 1e30, "100000000000000"},
                      DisplayCase{"FloatPrecisionShows", double(0.1f), "0.100000"}),
    [](const ::testing::TestParamInfo<DisplayCase>& info) { return info.param.name; });

} // namespace
