// Smooth value noise for generated pictures with photo-like texture that is the same in every run.
#pragma once

#include <cmath>
#include <cstdint>

namespace headless {

inline double LatticeHash(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffffu) / 65535.0;
}

// 0..1, with features about one unit across.
inline double ValueNoise(double x, double y) {
    const double cellX = std::floor(x);
    const double cellY = std::floor(y);
    const int ix = static_cast<int>(cellX);
    const int iy = static_cast<int>(cellY);
    const double sx = (x - cellX) * (x - cellX) * (3 - 2 * (x - cellX));
    const double sy = (y - cellY) * (y - cellY) * (3 - 2 * (y - cellY));
    const double bottom =
        LatticeHash(ix, iy) + (LatticeHash(ix + 1, iy) - LatticeHash(ix, iy)) * sx;
    const double top =
        LatticeHash(ix, iy + 1) + (LatticeHash(ix + 1, iy + 1) - LatticeHash(ix, iy + 1)) * sx;
    return bottom + (top - bottom) * sy;
}

} // namespace headless
