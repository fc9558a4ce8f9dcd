/*
 * Checks the parsers for two kinds of text line: a report of eight stage times, and a marker that
 * carries a pair of indices. Both return an empty optional for a line that is not theirs, so a
 * caller can try them on arbitrary output.
 */
#include "PassTimes.h"
#include "PassTimeCollection.h"

#include <gtest/gtest.h>

namespace {

using bench::ParsePassTimesLine;

constexpr const char* ReportLine = "passes ms: stab 0.125 fields 0.250 hist 0.000 pre 0.000 state "
                                   "0.000 main 12.500 blit 0.031 debris 1.000\n";

TEST(PassTimesTest, AReportLineGivesEveryStageInFrameOrder) {
    const auto times = ParsePassTimesLine(ReportLine);
    ASSERT_TRUE(times.has_value());
    const std::array<double, 8> expected{0.125, 0.25, 0.0, 0.0, 0.0, 12.5, 0.031, 1.0};
    EXPECT_EQ(times->milliseconds, expected);
}

TEST(PassTimesTest, OtherLinesAreNotReports) {
    // A report needs all eight stages in this order, each with a finite number and no unit, and
    // nothing after the last. Even the space after the colon counts.
    for (const char* line : {
             "",
             "passes ms:",
             "shader error: 0:12: syntax error",
             "passes ms: stab 0.1 fields 0.2",
             "passes ms: fields 0.2 stab 0.1 hist 0 pre 0 state 0 main 0 blit 0 debris 0",
             "passes ms: stab 0.1 fields 0.2 hist 0 pre 0 state 0 main 0 blit 0 debris 0 more 1",
             "passes ms: stab x fields 0.2 hist 0 pre 0 state 0 main 0 blit 0 debris 0",
             "passes ms: stab nan fields 0.2 hist 0 pre 0 state 0 main 0 blit 0 debris 0",
             "passes ms: stab 0.1ms fields 0.2 hist 0 pre 0 state 0 main 0 blit 0 debris 0",
             "passes ms:stab 0.1 fields 0.2 hist 0 pre 0 state 0 main 0 blit 0 debris 0",
         }) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(ParsePassTimesLine(line).has_value());
    }
}

TEST(PassTimeBlockMarkerTest, MarkersReadBackAndNothingElseIsOne) {
    // Two different numbers, one of them with two digits, would reveal swapped halves or a parser
    // that reads a single digit.
    const auto marker = bench::ParsePassTimeBlockMarker(bench::PassTimeBlockMarker(3, 12));
    ASSERT_TRUE(marker.has_value());
    EXPECT_EQ(*marker, std::make_pair(size_t{3}, size_t{12}));
    EXPECT_FALSE(bench::ParsePassTimeBlockMarker(ReportLine).has_value());
    EXPECT_FALSE(bench::ParsePassTimeBlockMarker("ffglbench pass-time block: row 1").has_value());
    EXPECT_FALSE(
        bench::ParsePassTimeBlockMarker("ffglbench pass-time block: row x size 0").has_value());
}

} // namespace
