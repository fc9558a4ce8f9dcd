// --sweep NAME=A..B:N: N settings of one parameter from A to B, for a contact sheet.
#pragma once

#include "ParameterCatalogue.h"
#include "ParameterSetting.h"

#include <string>
#include <vector>

namespace ffglrender {

struct SweepStep {
    toolsupport::ParameterSetting setting;
    // "Lines=60", "Material=Water", "Invert=on".
    std::string label;
};

// Evenly spaced from A to B, both included; integer parameters are rounded. Option parameters
// sweep element numbers and booleans 0 and 1. N is 2 to 100. Throws toolsupport::SettingError.
std::vector<SweepStep> PlanSweep(const toolsupport::ParameterCatalogue& catalogue,
                                 const std::string& request);

} // namespace ffglrender
