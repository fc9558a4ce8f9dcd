// Hue, saturation and brightness (each 0..1) to red, green and blue. A hue of exactly 1 lands in
// the last sector and gives magenta-ish colours; callers that treat hue as a circle pass 0.
#pragma once

#include <array>

namespace ffglex {

std::array<float, 3> HsvToRgb(float hue, float saturation, float brightness);
std::array<double, 3> HsvToRgb(double hue, double saturation, double brightness);

} // namespace ffglex
