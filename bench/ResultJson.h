// The benchmark's figures as JSON, for keeping runs and comparing them over time.
#pragma once

#include "BenchReport.h"

#include <nlohmann/json.hpp>

namespace bench {

// Same figures as the table: machine and renderer, how it measured, rows, and per size and row
// the samples count, wall and GPU summaries, ratios to each baseline, first-frame cost and pass
// times. Times are in milliseconds.
nlohmann::ordered_json ReportJson(const BenchReport& report);

} // namespace bench
