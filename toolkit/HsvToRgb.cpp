/*
 * Converts by cutting the hue circle into six sectors, with one template serving both float and
 * double.
 */
#include "HsvToRgb.h"

#include <cmath>

namespace ffglex {

namespace {

template <typename Real> std::array<Real, 3> HsvToRgbIn(Real h, Real s, Real v) {
    if (s == 0)
        return {v, v, v};
    const Real h6 = h * 6;
    const Real sector = std::floor(h6);
    // Position within the sector. Hue 0.25 with full saturation and brightness gives h6 1.5,
    // sector 1 and f 0.5, so q is 0.5 and the result is (0.5, 1, 0).
    const Real f = h6 - sector;
    const Real p = v * (1 - s);
    const Real q = v * (1 - s * f);
    const Real t = v * (1 - s * (1 - f));
    // Compared as reals: a hue far outside 0..1 must not overflow an integer conversion.
    if (sector == 0)
        return {v, t, p};
    if (sector == 1)
        return {q, v, p};
    if (sector == 2)
        return {p, v, t};
    if (sector == 3)
        return {p, q, v};
    if (sector == 4)
        return {t, p, v};
    // Sector 5, and also every hue outside 0..1.
    return {v, p, q};
}

} // namespace

std::array<float, 3> HsvToRgb(float hue, float saturation, float brightness) {
    return HsvToRgbIn(hue, saturation, brightness);
}

std::array<double, 3> HsvToRgb(double hue, double saturation, double brightness) {
    return HsvToRgbIn(hue, saturation, brightness);
}

} // namespace ffglex
