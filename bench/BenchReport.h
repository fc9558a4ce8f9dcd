// Everything one benchmark run measured, in the form both the table and the JSON are written
// from.
#pragma once

#include "BenchOptions.h"
#include "BenchRow.h"
#include "FrameSize.h"
#include "MachineInfo.h"
#include "PassTimes.h"
#include "RendererInfo.h"
#include "SampleStatistics.h"

#include <optional>
#include <string>
#include <vector>

namespace bench {

// Instantiation plus the first FF_PROCESS_OPENGL of a fresh instance: program compilation and
// render target creation, the stall a user sees when the effect is switched on.
struct FirstFrameCost {
    double instantiateMs = 0.0;
    double firstFrameMs = 0.0;
    double TotalMs() const { return instantiateMs + firstFrameMs; }
};

// One row at one size.
struct RowMeasurement {
    // Wall time of FF_PROCESS_OPENGL plus glFinish.
    toolsupport::SampleSummary wall;
    // The sum of the row's timed frames.
    double timedSeconds = 0.0;
    // GL_TIME_ELAPSED around the same call; empty without timer queries.
    std::optional<toolsupport::SampleSummary> gpu;
    FirstFrameCost firstFrame;
    // The plugin's own per-stage GPU times, when it reports them.
    std::optional<PassTimes> passTimes;
};

struct SizeMeasurement {
    FrameSize size;
    // Interleaved rounds measured.
    size_t rounds = 0;
    // In the order of BenchReport::rows.
    std::vector<RowMeasurement> rows;
};

enum class PassTimeStatus {
    // --no-pass-times.
    Skipped,
    // Collected, and the plugin wrote no pass-time lines.
    NotReported,
    Reported,
    // The collecting process failed; the note says why.
    Failed,
};

struct BenchReport {
    MachineInfo machine;
    RendererInfo renderer;
    BenchOptions options;
    std::string input;
    // MESA_SHADER_CACHE_DISABLE as the driver saw it: with Mesa's disk cache on, first frames
    // may skip compilation and look cheaper than a user's first run.
    std::string shaderCacheDisable;
    std::vector<BenchRow> rows;
    std::vector<SizeMeasurement> sizes;
    PassTimeStatus passTimeStatus = PassTimeStatus::Skipped;
    std::string passTimeNote;
    std::optional<double> loadAverageAtEnd;
    // GL errors, host state left changed, and the like: the figures may not mean what they say.
    std::vector<std::string> warnings;
};

// Indices of the baseline rows, in row order.
std::vector<size_t> BaselineRowIndices(const BenchReport& report);

// What a row runs, in a few words: "Korvoi Vura with Lines=300, Grain=0".
std::string DescribeRow(const BenchRow& row);

// What the GPU column is worth on this renderer, in one sentence.
std::string GpuTimeCaveat(const RendererInfo& renderer);

// The row's median wall time over the baseline row's at the same size.
double WallRatio(const SizeMeasurement& size, size_t row, size_t baselineRow);

} // namespace bench
