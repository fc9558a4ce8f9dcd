/*
 * Measures how far the brightness gradients within each block share one direction. Blocks add to
 * two sums before the division, so blocks with strong contrast weigh more than faint ones.
 */
#include "LineCoherence.h"

#include <cmath>

namespace testsupport {

namespace {

constexpr uint32_t Block = 16;

double Luma(headless::Rgba8 pixel) {
    return 0.2126 * pixel.r + 0.7152 * pixel.g + 0.0722 * pixel.b;
}

} // namespace

double LineCoherence(const headless::Image& picture,
                     const std::function<bool(uint32_t, uint32_t)>& inside) {
    double oriented = 0.0;
    double energy = 0.0;
    // Blocks keep one pixel from the border for the central differences.
    for (uint32_t top = 1; top + Block < picture.Height(); top += Block) {
        // The strict comparison leaves room for x + 1: a width of 18 fits one block, columns 1 to
        // 16, and a width of 17 none.
        for (uint32_t left = 1; left + Block < picture.Width(); left += Block) {
            double jxx = 0.0, jxy = 0.0, jyy = 0.0;
            bool whole = true;
            for (uint32_t y = top; y < top + Block && whole; ++y) {
                for (uint32_t x = left; x < left + Block; ++x) {
                    if (!inside(x, y)) {
                        whole = false;
                        break;
                    }
                    const double gx =
                        (Luma(picture.Pixel(x + 1, y)) - Luma(picture.Pixel(x - 1, y))) / 2;
                    const double gy =
                        (Luma(picture.Pixel(x, y + 1)) - Luma(picture.Pixel(x, y - 1))) / 2;
                    jxx += gx * gx;
                    jxy += gx * gy;
                    jyy += gy * gy;
                }
            }
            if (!whole)
                continue;
            // Difference of the tensor's eigenvalues; jxx + jyy is their sum. Vertical lines have
            // only jxx, giving a ratio of 1; equal jxx and jyy with no jxy give 0.
            oriented += std::sqrt((jxx - jyy) * (jxx - jyy) + 4 * jxy * jxy);
            energy += jxx + jyy;
        }
    }
    return energy > 0.0 ? oriented / energy : 0.0;
}

} // namespace testsupport
