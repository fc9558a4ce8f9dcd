/*
 * Checks how run-to-run spread is computed, printed and warned about, using hand-made quartiles
 * instead of timed runs. One test feeds quartiles straight to the share calculation. The other
 * builds a two-size report, expects a warning for its single wide row, then narrows that row and
 * expects none.
 */
#include "RowSpread.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using bench::BenchReport;

toolsupport::SampleSummary Summary(double p25, double median, double p75) {
    toolsupport::SampleSummary summary;
    summary.count = 20;
    summary.p25 = p25;
    summary.median = median;
    summary.p75 = p75;
    return summary;
}

// Two sizes of two rows, where one row is wide at one size only.
BenchReport ReportWithSpreads() {
    BenchReport report;
    report.rows.resize(2);
    report.rows[0].label = "defaults";
    report.rows[1].label = "sparks";
    for (bench::FrameSize size : {bench::FrameSize{640, 360}, bench::FrameSize{3840, 2160}}) {
        bench::SizeMeasurement measured;
        measured.size = size;
        measured.rows.resize(2);
        measured.rows[0].wall = Summary(9.5, 10.0, 10.5);
        // (11 - 9) / 10 is exactly 20%, so this row sits on the threshold and must still not count
        // as wide.
        measured.rows[1].wall = Summary(9.0, 10.0, 11.0);
        report.sizes.push_back(measured);
    }
    report.sizes[1].rows[1].wall = Summary(30.0, 40.0, 48.0);
    return report;
}

TEST(RowSpreadTest, SpreadIsTheInterquartileRangeOverTheMedian) {
    EXPECT_DOUBLE_EQ(bench::SpreadShare(Summary(30.0, 40.0, 48.0)), 0.45);
    // A zero median must give 0, not the NaN of 0 / 0.
    EXPECT_DOUBLE_EQ(bench::SpreadShare(Summary(0.0, 0.0, 0.0)), 0.0);
    EXPECT_EQ(bench::FormatShare(0.45), "45%");
}

TEST(RowSpreadTest, WarningNamesOnlyTheWideRowsWithTheirSpreadAndTheThreshold) {
    const BenchReport report = ReportWithSpreads();
    const std::optional<std::string> warning = bench::WideSpreadWarning(report);
    // Stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(warning.has_value());
    EXPECT_NE(warning->find("3840x2160 sparks 45%"), std::string::npos) << *warning;
    EXPECT_NE(warning->find("20%"), std::string::npos) << *warning;
    EXPECT_EQ(warning->find("defaults"), std::string::npos) << *warning;
    EXPECT_EQ(warning->find("640x360"), std::string::npos) << *warning;
    EXPECT_EQ(warning->find('\n'), std::string::npos) << *warning;

    BenchReport narrow = report;
    // (41 - 39) / 40 is 5%, so no row exceeds 20%.
    narrow.sizes[1].rows[1].wall = Summary(39.0, 40.0, 41.0);
    EXPECT_FALSE(bench::WideSpreadWarning(narrow).has_value());
}

} // namespace
