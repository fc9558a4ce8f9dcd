/*
 * Pins down how numbered frame files are named, recognised and ordered. Parsing a printf-like name
 * gives a pattern, which turns a number into a file name with Format and a file name back into its
 * number with Match; the two must agree in both directions. The ordering tests cover the
 * comparison that puts names in frame order when their numbers are not padded alike.
 */
#include "InputSelection.h"
#include "SequencePattern.h"
#include "ToolError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using toolsupport::SequencePattern;

TEST(SequencePatternTest, FormatsLikePrintf) {
    EXPECT_EQ(SequencePattern::Parse("in_%04d.png")->Format(7), "in_0007.png");
    // The width is a minimum: 12345 has five digits and keeps them all under %04d.
    EXPECT_EQ(SequencePattern::Parse("in_%04d.png")->Format(12345), "in_12345.png");
    EXPECT_EQ(SequencePattern::Parse("%d.png")->Format(42), "42.png");
    EXPECT_EQ(SequencePattern::Parse("100%%_%03d.png")->Format(5), "100%_005.png");
    EXPECT_EQ(SequencePattern::Numbered("out", ".png").Format(3), "out_0003.png");
}

TEST(SequencePatternTest, NamesWithoutAFrameNumberAreNotPatterns) {
    // A doubled percent is a literal one, so "50%%.png" holds no frame number.
    for (const char* name : {"out.png", "100%.png", "a%s.png", "%0d.png", "%x%.png", "50%%.png"})
        EXPECT_FALSE(SequencePattern::Parse(name).has_value()) << name;
}

TEST(SequencePatternTest, RefusesTwoFrameNumbersAndAbsurdWidths) {
    // These do hold a frame number, so they throw instead of passing as plain names.
    EXPECT_THROW(SequencePattern::Parse("%d_%d.png"), toolsupport::ToolError);
    EXPECT_THROW(SequencePattern::Parse("%040d.png"), toolsupport::ToolError);
}

TEST(SequencePatternTest, MatchesExactlyTheNamesItMakes) {
    const SequencePattern padded = *SequencePattern::Parse("in_%04d.png");
    EXPECT_EQ(padded.Match("in_0007.png"), 7u);
    EXPECT_EQ(padded.Match("in_0000.png"), 0u);
    EXPECT_EQ(padded.Match("in_12345.png"), 12345u);
    const SequencePattern plain = *SequencePattern::Parse("f%d.jpg");
    EXPECT_EQ(plain.Match("f10.jpg"), 10u);
    // Format(7) pads to four digits, so neither 007 nor 00007 is a name it could have made.
    for (const char* other : {"in_007.png", "in_00007.png", "in_0007.jpg", "in_.png",
                              "xin_0007.png", "in_00a7.png", "in_-007.png", "in_+007.png"})
        EXPECT_FALSE(padded.Match(other).has_value()) << other;
    EXPECT_FALSE(plain.Match("f010.jpg").has_value());
    // Too large for an integer: no match, not a wrapped number.
    EXPECT_FALSE(plain.Match("f99999999999999999999999.jpg").has_value());
}

TEST(NaturalOrderTest, NumbersInNamesCompareByValue) {
    // Leading zeros decide before the rest of the name does: 2 equals 02, yet frame2b.png sorts
    // ahead of frame02.png.
    std::vector<std::string> names{"frame10.png", "frame2.png", "frame1.png", "Frame3.png",
                                   "frame02.png", "frame.png",  "frame2b.png"};
    std::sort(names.begin(), names.end(), toolsupport::NaturalLess);
    // Equal numbers: the one with fewer leading zeros first.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Frame3.png", "frame.png", "frame1.png", "frame2.png",
                                        "frame2b.png", "frame02.png", "frame10.png"}));
    // std::sort needs a strict order, in which nothing is less than itself.
    EXPECT_FALSE(toolsupport::NaturalLess("a1", "a1"));
}

} // namespace
