/*
 * Small helpers that pick out the baseline rows of a report, put a row and the worth of its GPU
 * times into words, and divide median wall times.
 */
#include "BenchReport.h"

namespace bench {

std::vector<size_t> BaselineRowIndices(const BenchReport& report) {
    std::vector<size_t> indices;
    for (size_t row = 0; row < report.rows.size(); ++row)
        if (report.rows[row].kind == RowKind::Baseline)
            indices.push_back(row);
    return indices;
}

std::string DescribeRow(const BenchRow& row) {
    if (row.kind == RowKind::Baseline) {
        // Any baseline not labelled passthrough gets the engraving text, so a third baseline would
        // need a branch of its own.
        const char* what = row.label == PassthroughRowLabel
                               ? "one textured quad, the cheapest frame"
                               : "the engraving formulas in one plain pass";
        return "baseline " + row.pluginName + ": " + what;
    }
    if (row.assignments.empty())
        return row.pluginName + " at its defaults";
    std::string text = row.pluginName + " with ";
    for (size_t i = 0; i < row.assignments.size(); ++i)
        text += (i > 0 ? ", " : "") + row.assignments[i];
    return text;
}

std::string GpuTimeCaveat(const RendererInfo& renderer) {
    // Tested first because the other two texts speak of GPU times, which do not exist without
    // timer queries.
    if (!renderer.hasTimerQueries)
        return "the driver has no elapsed-time counter: no GPU times";
    if (renderer.softwareRasteriser)
        return "software rasteriser: GL_TIME_ELAPSED times its per-tile work, not the frame, so "
               "GPU ms are information only; every ratio uses wall time";
    return "GPU ms are GL_TIME_ELAPSED around the plugin's call; every ratio uses wall time";
}

// Above 1 means slower than the baseline: medians of 6 ms and 2 ms give 3.
double WallRatio(const SizeMeasurement& size, size_t row, size_t baselineRow) {
    return size.rows[row].wall.median / size.rows[baselineRow].wall.median;
}

} // namespace bench
