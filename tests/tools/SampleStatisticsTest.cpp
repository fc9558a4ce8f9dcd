/*
 * Checks the summary of a set of samples: nothing for an empty set, otherwise its count, extremes
 * and quantiles. A quantile lies at position q * (count - 1) of the sorted samples, interpolated
 * linearly between neighbours.
 */
#include "SampleStatistics.h"

#include <gtest/gtest.h>

namespace {

using toolsupport::Summarise;

TEST(SampleStatisticsTest, NoSamplesGiveNoSummary) {
    EXPECT_FALSE(Summarise({}).has_value());
}

TEST(SampleStatisticsTest, UnsortedSamplesAreSummarisedByRank) {
    // 1..11 shuffled: every quantile falls on a sample.
    const auto summary = Summarise({7, 3, 11, 1, 9, 5, 2, 10, 4, 8, 6});
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->count, 11u);
    EXPECT_DOUBLE_EQ(summary->median, 6.0);
    EXPECT_DOUBLE_EQ(summary->p10, 2.0);
    // Position 0.25 * 10 = 2.5 lies midway between the sorted samples 3 and 4.
    EXPECT_DOUBLE_EQ(summary->p25, 3.5);
    EXPECT_DOUBLE_EQ(summary->p75, 8.5);
    EXPECT_DOUBLE_EQ(summary->p90, 10.0);
    EXPECT_DOUBLE_EQ(summary->min, 1.0);
    EXPECT_DOUBLE_EQ(summary->max, 11.0);
}

TEST(SampleStatisticsTest, QuantilesBetweenSamplesAreInterpolated) {
    const auto even = Summarise({4.0, 1.0, 3.0, 2.0});
    EXPECT_DOUBLE_EQ(even->median, 2.5);
    // Position 0.1 * 3 = 0.3 gives 1 + 0.3; for p90, position 2.7 gives 3 + 0.7.
    EXPECT_DOUBLE_EQ(even->p10, 1.3);
    EXPECT_DOUBLE_EQ(even->p90, 3.7);

    // With one sample, each position is 0 and no neighbour is needed.
    const auto single = Summarise({5.0});
    EXPECT_DOUBLE_EQ(single->median, 5.0);
    EXPECT_DOUBLE_EQ(single->p10, 5.0);
    EXPECT_DOUBLE_EQ(single->p90, 5.0);
}

TEST(SampleStatisticsTest, OneOutlierMovesTheMaximumButNotTheMedian) {
    const auto summary = Summarise({2.0, 2.1, 1.9, 2.0, 250.0});
    EXPECT_DOUBLE_EQ(summary->median, 2.0);
    EXPECT_DOUBLE_EQ(summary->max, 250.0);
}

} // namespace
