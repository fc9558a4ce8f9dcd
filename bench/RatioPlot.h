// The chart --plot writes: every row's median wall time over the passthrough baseline's, the
// table's "x passthrough" column, as grouped bars (a group per row, a bar per frame size).
#pragma once

#include "BenchReport.h"

#include <string>
#include <string_view>

namespace bench {

// A whole SVG document, plain text. The axis is logarithmic when the ratios, with the baseline's
// 1 among them, span more than a factor of ten. Throws std::runtime_error without a passthrough
// row.
std::string RatioPlotSvg(const BenchReport& report);

// text with &, <, >, " and ' replaced by their XML entities, fit for text and attribute values.
std::string XmlEscaped(std::string_view text);

} // namespace bench
