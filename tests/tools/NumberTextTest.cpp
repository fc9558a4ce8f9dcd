/*
 * Checks the conversion between numbers and text in both directions. ParseNumber yields a float or
 * nothing, FormatNumber must write text that ParseNumber reads back exactly, and ParseDecimal
 * yields a double that saturates where ParseNumber refuses.
 */
#include "NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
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
    // "1e40" is well formed but beyond the largest float, about 3.4e38, so it is refused along
    // with the malformed texts.
    for (const char* refused :
         {"", "+", "-", "+-5", "5x", " 5", "0x10", "nan", "inf", "-inf", "1e40", "1,5"})
        EXPECT_EQ(ParseNumber(refused), std::nullopt) << refused;
}

TEST(NumberTextTest, WritesTheShortestTextThatReadsBackTheSame) {
    EXPECT_EQ(FormatNumber(140.0f), "140");
    EXPECT_EQ(FormatNumber(0.92f), "0.92");
    EXPECT_EQ(FormatNumber(-1.0f), "-1");
    for (const float value : {0.99f, 0.12f, 1.0f / 3.0f, 400.0f, 1e-5f})
        EXPECT_EQ(ParseNumber(FormatNumber(value)), value) << FormatNumber(value);
}

TEST(DecimalTextTest, WellFormedNumbersSaturateInsteadOfFailing) {
    EXPECT_EQ(toolsupport::ParseDecimal("220"), 220.0);
    EXPECT_EQ(toolsupport::ParseDecimal("+2.5e2"), 250.0);
    EXPECT_EQ(toolsupport::ParseDecimal("-.5"), -0.5);
    // Infinity lets a caller tell a number that is too large from text that is no number; one too
    // small becomes 0.
    EXPECT_TRUE(std::isinf(*toolsupport::ParseDecimal("1e999")));
    EXPECT_LT(*toolsupport::ParseDecimal("-1e999"), 0.0);
    EXPECT_EQ(toolsupport::ParseDecimal("1e-999"), 0.0);
    for (const char* refused :
         {"", "inf", "nan", "0x10", "1e", "e5", ".", "1.2.3", " 1", "1 ", "--1", "1e+"})
        EXPECT_FALSE(toolsupport::ParseDecimal(refused).has_value()) << refused;
}

} // namespace
