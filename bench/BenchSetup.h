// The rows of a run with their plugins loaded: the plugin under test at its defaults, the "set"
// row and the cases, then the two baselines.
#pragma once

#include "BenchOptions.h"
#include "BenchRow.h"
#include "FrameBenchmark.h"
#include "PluginLibrary.h"

#include <deque>
#include <vector>

namespace bench {

struct LoadedRows {
    std::vector<BenchRow> rows;
    // One per plugin file; rows refer to them through Bindings.
    std::deque<headless::PluginLibrary> libraries;
    // The library of each row, by index into libraries.
    std::vector<size_t> libraryOfRow;

    std::vector<RowBinding> Bindings() const;
};

// Needs a current GL context: the plugin's parameters are read from an instance, and the
// passthrough baseline renders one small frame so that the driver is warm before the first
// measured instantiation. Throws toolsupport::SettingError for a setting the plugin does
// not take and std::runtime_error for a plugin that does not load or instantiate.
LoadedRows LoadRows(const BenchOptions& options);

} // namespace bench
