// The benchmark's printed report: how it measured, the rows, the table of frame times and
// ratios per size, the first-frame costs, the plugin's pass times and any warnings.
#pragma once

#include "BenchReport.h"

#include <iosfwd>
#include <string>

namespace bench {

// Milliseconds with three significant decimals for small figures and fewer for large ones.
std::string FormatMilliseconds(double milliseconds);

void WriteResultTable(const BenchReport& report, std::ostream& out);

} // namespace bench
