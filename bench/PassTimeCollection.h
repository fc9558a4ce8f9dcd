// The plugin's own per-stage GPU times. Its pass timer is switched on by FX_PASS_TIMES when its
// library is loaded, is process-wide, and runs elapsed-time queries that may not nest inside the
// benchmark's own; so a second process (this program with --collect-pass-times) renders the
// plugin rows with the variable set, and the measured process never pays for the timer.
#pragma once

#include "BenchOptions.h"
#include "BenchReport.h"
#include "BenchSetup.h"
#include "InputPicture.h"
#include "PassTimes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct PassTimeCollection {
    PassTimeStatus status = PassTimeStatus::NotReported;
    std::string note;
    // [row][size] in the order of the run's rows and sizes; baselines stay empty.
    std::vector<std::vector<std::optional<PassTimes>>> times;
};

// The collector's side: renders passTimeFrames frames of each plugin row at each size, saying
// on standard error which row and size the plugin's next lines belong to. Needs a current
// context.
void RenderPassTimeBlocks(const BenchOptions& options, const LoadedRows& loaded,
                          const InputPicture& picture);

// The benchmark's side: starts the collector with the benchmark's own arguments and reads the
// plugin's lines. When the first block ends without one, the plugin has no pass timer and the
// collector is stopped early. Other lines the collector writes are passed on to standard error.
PassTimeCollection CollectPassTimes(const std::vector<std::string>& arguments,
                                    const BenchOptions& options, size_t rowCount);

// The marker line for a block, and reading one back.
std::string PassTimeBlockMarker(size_t row, size_t size);
std::optional<std::pair<size_t, size_t>> ParsePassTimeBlockMarker(std::string_view line);

} // namespace bench
