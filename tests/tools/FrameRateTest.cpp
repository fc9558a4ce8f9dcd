/*
 * Checks that frame rates are read as exact fractions and that frame times follow from them.
 */
#include "FrameRate.h"

#include <gtest/gtest.h>

namespace {

using toolsupport::FrameRate;

TEST(FrameRateTest, ReadsWholeDecimalAndFractionalRates) {
    EXPECT_EQ(FrameRate::Parse("30")->Text(), "30/1");
    // Two decimals give a denominator of 100, so nothing is rounded.
    EXPECT_EQ(FrameRate::Parse("29.97")->Text(), "2997/100");
    EXPECT_EQ(FrameRate::Parse("30000/1001")->Text(), "30000/1001");
    EXPECT_DOUBLE_EQ(FrameRate::Parse("0.5")->FramesPerSecond(), 0.5);
    for (const char* refused : {"", "0", "0/1", "1/0", "-30", "30fps", "3.", "/", "1.2.3", "x/2"})
        EXPECT_FALSE(FrameRate::Parse(refused).has_value()) << refused;
}

TEST(FrameRateTest, FrameStartTimesStepByTheInterval) {
    const FrameRate ntsc = *FrameRate::Parse("30000/1001");
    EXPECT_DOUBLE_EQ(ntsc.Seconds(0), 0.0);
    // 30000 frames of 1001/30000 s each last 1001 s, with no accumulated drift.
    EXPECT_DOUBLE_EQ(ntsc.Seconds(30000), 1001.0);
    EXPECT_DOUBLE_EQ(FrameRate::PerSecond(4).Seconds(3), 0.75);
}

} // namespace
