/*
 * Checks the text parsers for times, sizes and decimal numbers, and the builder of tempo filter
 * chains. The parsers return an empty optional for refused text, which the refusal tables test.
 * The cases share no state.
 */
#include "NumberText.h"
#include "SizeRequest.h"
#include "TimeText.h"
#include "VideoSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace {

using ffglrender::SizeRequest;
using toolsupport::ParseTime;

TEST(TimeTextTest, SecondsMinutesAndHours) {
    // Parts weigh 3600, 60 and 1, so 1:02:03.25 is 3600 + 120 + 3.25. The leading part may pass
    // 59, as in 100:00.
    const std::vector<std::pair<const char*, double>> accepted{
        {"0", 0.0},   {"12.5", 12.5},    {"1:30", 90.0}, {"0:00.5", 0.5}, {"1:02:03.25", 3723.25},
        {"90", 90.0}, {"100:00", 6000.0}};
    for (const auto& [text, seconds] : accepted)
        EXPECT_EQ(ParseTime(text), seconds) << text;
    // 1:60 fails because a part after a colon stays below 60, and 1.5:00 because only the last
    // part may have a fraction.
    for (const char* refused : {"", "-1", "1:60", "1:2:3:4", "1.5:00", "a", "1:", ":30", "1e3",
                                "+5", "1..2", " 5", "nan", "inf"})
        EXPECT_FALSE(ParseTime(refused).has_value()) << refused;
}

TEST(SizeRequestTest, BothSidesOrOneAndTheAspect) {
    EXPECT_EQ(SizeRequest::Parse("640x360")->For(24, 16), std::make_pair(640u, 360u));
    EXPECT_EQ(SizeRequest::Parse("12x")->For(24, 16), std::make_pair(12u, 8u));
    // 100 * 1920 / 1080 = 177.8, which rounds up.
    EXPECT_EQ(SizeRequest::Parse("x100")->For(1920, 1080), std::make_pair(178u, 100u));
    // A side worked out from the aspect is at least one pixel.
    EXPECT_EQ(SizeRequest::Parse("1x")->For(1000, 10), std::make_pair(1u, 1u));
    for (const char* refused :
         {"", "x", "640", "0x10", "10x0", "16385x10", "-5x5", "640X360", "6.5x4", "640x360x2"})
        EXPECT_FALSE(SizeRequest::Parse(refused).has_value()) << refused;
}

TEST(DecimalTextTest, WellFormedNumbersSaturateInsteadOfFailing) {
    EXPECT_EQ(toolsupport::ParseDecimal("220"), 220.0);
    EXPECT_EQ(toolsupport::ParseDecimal("+2.5e2"), 250.0);
    EXPECT_EQ(toolsupport::ParseDecimal("-.5"), -0.5);
    // Overflow still yields a value, infinite here, and underflow yields zero, so an empty result
    // means malformed text.
    EXPECT_TRUE(std::isinf(*toolsupport::ParseDecimal("1e999")));
    EXPECT_LT(*toolsupport::ParseDecimal("-1e999"), 0.0);
    EXPECT_EQ(toolsupport::ParseDecimal("1e-999"), 0.0);
    for (const char* refused :
         {"", "inf", "nan", "0x10", "1e", "e5", ".", "1.2.3", " 1", "1 ", "--1", "1e+"})
        EXPECT_FALSE(toolsupport::ParseDecimal(refused).has_value()) << refused;
}

TEST(TempoFilterTest, FactorsOutsideOneStepAreChained) {
    EXPECT_EQ(toolsupport::TempoFilter(2.0), "atempo=2");
    EXPECT_EQ(toolsupport::TempoFilter(0.75), "atempo=0.75");
    // Chained factors multiply: 2 * 2 * 1.5 = 6.
    EXPECT_EQ(toolsupport::TempoFilter(6.0), "atempo=2,atempo=2,atempo=1.5");
    // Three halvings reach 0.125, and 0.8 brings that to 0.1.
    EXPECT_EQ(toolsupport::TempoFilter(0.1), "atempo=0.5,atempo=0.5,atempo=0.5,atempo=0.8");
}

} // namespace
