// A float RGBA texture as the framework's passes sample it: linear filtering between texel
// centres, edges clamped. Tests fill one from a function, give it to a shader and predict what
// the shader reads anywhere, not only at texel centres; they read what a pass drew back into one.
#pragma once

#include "OffscreenTarget.h"

#include <array>
#include <functional>
#include <vector>

namespace frameworktest {

using Texel = std::array<float, 4>;
using Sample4 = std::array<double, 4>;

struct TexelGrid {
    int width = 0;
    int height = 0;
    // Row 0 at the bottom, as GL stores it.
    std::vector<Texel> texels;

    // The grid whose texel centres hold at(u, v).
    static TexelGrid FromFunction(int width, int height,
                                  const std::function<Texel(double u, double v)>& at);
    static TexelGrid Filled(int width, int height, const Texel& texel);

    // Column x, row y (row 0 at the bottom).
    Texel& At(int x, int y);
    const Texel& At(int x, int y) const;
    // What texture() answers at (u, v): GL_LINEAR between the four nearest texel centres, with
    // GL_CLAMP_TO_EDGE.
    Sample4 Sample(double u, double v) const;
};

// The grid as the colour texture of an RGBA32F offscreen target (linear, edge-clamped); not
// created when GL refuses it. No texture unit is left bound.
ffglex::OffscreenTarget UploadTexelGrid(const TexelGrid& grid);

// Replaces the content of a target of the grid's size, whatever its format stores (8-bit and
// 16-bit targets round the values as a pass writing them would). No texture unit is left bound.
void WriteTexelGrid(const TexelGrid& grid, const ffglex::OffscreenTarget& target);

// What the target holds, as floats; the read framebuffer binding is left as it was.
TexelGrid ReadTexelGrid(const ffglex::OffscreenTarget& target);

} // namespace frameworktest
