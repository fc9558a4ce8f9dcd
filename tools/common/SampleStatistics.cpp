/*
 * Summarises samples by order statistics: Summarise sorts its own copy once, and Quantile then
 * reads ranks from it.
 */
#include "SampleStatistics.h"

#include <algorithm>
#include <cmath>

namespace toolsupport {

double Quantile(const std::vector<double>& sorted, double q) {
    // For 10, 20, 30, 40 and q 0.5 the position is 1.5, halfway between 20 and 30, which gives 25.
    const double position = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<size_t>(std::floor(position));
    // At q 1 the lower rank is already the last sample, so the upper one is held there.
    const size_t above = std::min(below + 1, sorted.size() - 1);
    const double fraction = position - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * fraction;
}

std::optional<SampleSummary> Summarise(std::vector<double> samples) {
    if (samples.empty())
        return std::nullopt;
    std::sort(samples.begin(), samples.end());
    SampleSummary summary;
    summary.count = samples.size();
    summary.median = Quantile(samples, 0.5);
    summary.p10 = Quantile(samples, 0.1);
    summary.p25 = Quantile(samples, 0.25);
    summary.p75 = Quantile(samples, 0.75);
    summary.p90 = Quantile(samples, 0.9);
    summary.min = samples.front();
    summary.max = samples.back();
    return summary;
}

} // namespace toolsupport
