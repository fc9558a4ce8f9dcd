// What the tools report of a set of frame times: the median and the spread around it, which
// stay meaningful on a shared, noisy machine where a mean does not.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace toolsupport {

struct SampleSummary {
    size_t count = 0;
    double median = 0.0;
    double p10 = 0.0;
    double p25 = 0.0;
    double p75 = 0.0;
    double p90 = 0.0;
    double min = 0.0;
    double max = 0.0;
};

// The value below which the fraction q (0..1) of the sorted samples lies, interpolated linearly
// between neighbouring ranks; sorted must not be empty.
double Quantile(const std::vector<double>& sorted, double q);

// Empty when there are no samples.
std::optional<SampleSummary> Summarise(std::vector<double> samples);

} // namespace toolsupport
