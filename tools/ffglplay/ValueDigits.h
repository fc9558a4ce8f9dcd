// How many decimals a parameter's value is shown with: enough to tell about fifty steps of its
// range apart, so that Lines (30 .. 400) reads 140 and Contrast (0 .. 1) 0.50.
#pragma once

#include "ParameterCatalogue.h"

#include <string>

namespace ffglplay {

// None for integer parameters and for ranges of 100 or more that are whole at both ends; at
// least one for any other range, at most four.
int ValueDigits(const toolsupport::ParameterInfo& parameter);

// The printf format of a slider showing the value with those decimals.
std::string ValueFormat(const toolsupport::ParameterInfo& parameter);

} // namespace ffglplay
