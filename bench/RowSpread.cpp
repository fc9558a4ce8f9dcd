/*
 * Turns the quartiles of each row's wall times into a share of the median, collects the rows above
 * the limit and words one warning from them.
 */
#include "RowSpread.h"

#include <cmath>

namespace bench {

// Quartiles 9 and 12 around a median of 10 give 0.3. Without the guard, a zero median would divide
// by zero and could pass for a wide spread.
double SpreadShare(const toolsupport::SampleSummary& summary) {
    if (summary.median <= 0.0)
        return 0.0;
    return (summary.p75 - summary.p25) / summary.median;
}

// Rounds to whole percent, so a share of 0.204 is above the limit yet reads "20%".
std::string FormatShare(double share) {
    return std::to_string(static_cast<long>(std::lround(share * 100.0))) + "%";
}

// Each size must hold a measurement for every report row, in the same order, since one index
// serves both.
std::vector<WideSpread> WideSpreads(const BenchReport& report) {
    std::vector<WideSpread> wide;
    for (const SizeMeasurement& size : report.sizes)
        for (size_t row = 0; row < report.rows.size(); ++row)
            if (const double share = SpreadShare(size.rows[row].wall); share > WideSpreadShare)
                wide.push_back({size.size, row, share});
    return wide;
}

std::optional<std::string> WideSpreadWarning(const BenchReport& report) {
    const std::vector<WideSpread> wide = WideSpreads(report);
    if (wide.empty())
        return std::nullopt;
    std::string named;
    for (const WideSpread& spread : wide)
        named += (named.empty() ? "" : ", ") + Describe(spread.size) + " " +
                 report.rows[spread.row].label + " " + FormatShare(spread.share);
    return "wide spread (interquartile range above " + FormatShare(WideSpreadShare) +
           " of the median) in " + named +
           ": these medians and their ratios may differ in another run; measure longer "
           "(--seconds) or on a quieter machine";
}

} // namespace bench
