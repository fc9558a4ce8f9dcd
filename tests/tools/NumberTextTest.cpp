/*
 * Checks that text turns into a float only when the whole of it is a plain decimal number, and
 * that formatted floats read back unchanged.
 */
#include "NumberText.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using toolsupport::FormatNumber;
using toolsupport::ParseNumber;

TEST(NumberTextTest, ReadsWholeDecimalNumbersOnly) {
    EXPECT_EQ(ParseNumber("220"), 220.0f);
    EXPECT_EQ(ParseNumber("-0.5"), -0.5f);
    EXPECT_EQ(ParseNumber("+5"), 5.0f);
    EXPECT_EQ(ParseNumber("1e3"), 1000.0f);
    EXPECT_EQ(ParseNumber(".25"), 0.25f);
    // 1e40 is well formed but above the largest float, about 3.4e38, so it is refused like
    // malformed text.
    for (const char* refused :
         {"", "+", "-", "+-5", "5x", " 5", "0x10", "nan", "inf", "-inf", "1e40", "1,5"})
        EXPECT_EQ(ParseNumber(refused), std::nullopt) << refused;
}

TEST(NumberTextTest, WritesTheShortestTextThatReadsBackTheSame) {
    EXPECT_EQ(FormatNumber(140.0f), "140");
    EXPECT_EQ(FormatNumber(0.92f), "0.92");
    EXPECT_EQ(FormatNumber(-1.0f), "-1");
    // Exact equality is intended: even 1/3, which has no finite decimal form, must survive the
    // round trip.
    for (const float value : {0.99f, 0.12f, 1.0f / 3.0f, 400.0f, 1e-5f})
        EXPECT_EQ(ParseNumber(FormatNumber(value)), value) << FormatNumber(value);
}

} // namespace
