// One line of perf.log:
// "2024-05-01 21:14:03  Korvoi Vura        1920x1080  scale 100%   59.9 fps  gpu   3.12 ms
// (max   4.80)  cpu  0.41 ms (max  0.95)" and a newline.
#pragma once

#include "perf/PerfWindow.h"

#include <cstddef>
#include <ctime>

namespace fx {

// The plugin's name is read from a field of up to 16 bytes that need not end in a terminator.
// Writes the line, cut to fit, into out; answers its length.
size_t FormatPerfLogLine(char* out, size_t capacity, const std::tm& localTime,
                         const char (&pluginName)[16], const PerfFigures& figures);

} // namespace fx
