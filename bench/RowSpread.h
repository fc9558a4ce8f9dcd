// How widely a row's frame times spread: the interquartile range as a share of the median, which
// one stalled frame does not move, and the warning for rows where it is wide.
#pragma once

#include "BenchReport.h"
#include "SampleStatistics.h"

#include <optional>
#include <string>
#include <vector>

namespace bench {

// Above this share the middle half of a row's frames differ from each other by more than the
// cost of a cheap feature, and the median of a second run may land elsewhere by as much: the
// machine was busy, or the row's frames do different work.
constexpr double WideSpreadShare = 0.2;

// 0 for a median of 0.
double SpreadShare(const toolsupport::SampleSummary& summary);

// "41%".
std::string FormatShare(double share);

struct WideSpread {
    FrameSize size;
    // Index into BenchReport::rows.
    size_t row = 0;
    double share = 0.0;
};

// Every size and row whose spread is above WideSpreadShare, in the table's order.
std::vector<WideSpread> WideSpreads(const BenchReport& report);

// One line naming them with their spreads; empty when there is none.
std::optional<std::string> WideSpreadWarning(const BenchReport& report);

} // namespace bench
