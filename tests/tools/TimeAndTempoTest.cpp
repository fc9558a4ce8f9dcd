/*
 * Checks that clock-style text becomes seconds, and that a tempo factor becomes a comma-joined
 * chain of atempo filters.
 */
#include "TimeText.h"
#include "VideoSink.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using toolsupport::ParseTime;

TEST(TimeTextTest, SecondsMinutesAndHours) {
    // Each colon is worth a factor of 60: 1:02:03.25 is (1 * 60 + 2) * 60 + 3.25.
    const std::vector<std::pair<const char*, double>> accepted{
        {"0", 0.0},   {"12.5", 12.5},    {"1:30", 90.0}, {"0:00.5", 0.5}, {"1:02:03.25", 3723.25},
        {"90", 90.0}, {"100:00", 6000.0}};
    for (const auto& [text, seconds] : accepted)
        EXPECT_EQ(ParseTime(text), seconds) << text;
    // Signs, exponents, spaces and nan are refused, though a general number parser may accept
    // them.
    for (const char* refused : {"", "-1", "1:60", "1:2:3:4", "1.5:00", "a", "1:", ":30", "1e3",
                                "+5", "1..2", " 5", "nan", "inf"})
        EXPECT_FALSE(ParseTime(refused).has_value()) << refused;
}

TEST(TempoFilterTest, FactorsOutsideOneStepAreChained) {
    EXPECT_EQ(toolsupport::TempoFilter(2.0), "atempo=2");
    EXPECT_EQ(toolsupport::TempoFilter(0.75), "atempo=0.75");
    EXPECT_EQ(toolsupport::TempoFilter(6.0), "atempo=2,atempo=2,atempo=1.5");
    // The product 0.5 * 0.5 * 0.5 * 0.8 is 0.1, with each step kept within 0.5 to 2.
    EXPECT_EQ(toolsupport::TempoFilter(0.1), "atempo=0.5,atempo=0.5,atempo=0.5,atempo=0.8");
}

} // namespace
