/*
 * Builds grids of float RGBA texels on the CPU, samples them with the arithmetic of a linear,
 * edge-clamped texture, and moves them to and from offscreen targets. The texels lie in one
 * row-major array with the bottom row first, the order in which GL takes and returns pixels, so
 * nothing is flipped on the way. UploadTexelGrid creates a target and leaves the copying to
 * WriteTexelGrid; ReadTexelGrid goes the other way. The functions that touch a target need a
 * current context.
 */
#include "TexelGrid.h"

#include "ScopedBindings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace frameworktest {

TexelGrid TexelGrid::FromFunction(int width, int height,
                                  const std::function<Texel(double u, double v)>& at) {
    TexelGrid grid{width, height, {}};
    grid.texels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Rows outside, columns inside, so that push order matches the index At computes. With width 4
    // the first column is evaluated at u = 0.5 / 4 = 0.125.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            grid.texels.push_back(at((x + 0.5) / width, (y + 0.5) / height));
    return grid;
}

TexelGrid TexelGrid::Filled(int width, int height, const Texel& texel) {
    return TexelGrid{
        width, height,
        std::vector<Texel>(static_cast<size_t>(width) * static_cast<size_t>(height), texel)};
}

Texel& TexelGrid::At(int x, int y) {
    return texels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

const Texel& TexelGrid::At(int x, int y) const {
    return texels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

Sample4 TexelGrid::Sample(double u, double v) const {
    // Texel centres sit at half-integers of the scaled coordinate.
    const double sx = u * width - 0.5;
    const double sy = v * height - 0.5;
    // floor rather than a cast, which would round -0.3 to 0. With width 4 and u = 0.05, sx is
    // -0.3, x0 is -1 and fx is 0.7; columns -1 and 0 both clamp to 0, so the edge texel comes back
    // unblended.
    const double x0 = std::floor(sx);
    const double y0 = std::floor(sy);
    const double fx = sx - x0;
    const double fy = sy - y0;
    const auto texel = [this](double x, double y) -> const Texel& {
        return At(std::clamp(static_cast<int>(x), 0, width - 1),
                  std::clamp(static_cast<int>(y), 0, height - 1));
    };
    const Texel& bottomLeft = texel(x0, y0);
    const Texel& bottomRight = texel(x0 + 1.0, y0);
    const Texel& topLeft = texel(x0, y0 + 1.0);
    const Texel& topRight = texel(x0 + 1.0, y0 + 1.0);
    Sample4 result{};
    for (size_t c = 0; c < 4; ++c) {
        const double bottom = bottomLeft[c] * (1.0 - fx) + bottomRight[c] * fx;
        const double top = topLeft[c] * (1.0 - fx) + topRight[c] * fx;
        result[c] = bottom * (1.0 - fy) + top * fy;
    }
    return result;
}

ffglex::OffscreenTarget UploadTexelGrid(const TexelGrid& grid) {
    ffglex::OffscreenTarget target;
    if (target.Create(grid.width, grid.height, GL_RGBA32F))
        WriteTexelGrid(grid, target);
    return target;
}

void WriteTexelGrid(const TexelGrid& grid, const ffglex::OffscreenTarget& target) {
    ffglex::Scoped2DTextureBinding binding(target.ColourTexture());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, grid.width, grid.height, GL_RGBA, GL_FLOAT,
                    grid.texels.data());
}

TexelGrid ReadTexelGrid(const ffglex::OffscreenTarget& target) {
    // Sizes the array first, because glReadPixels writes straight into it.
    TexelGrid grid = TexelGrid::Filled(target.Width(), target.Height(), Texel{});
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer());
    glReadPixels(0, 0, grid.width, grid.height, GL_RGBA, GL_FLOAT, grid.texels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return grid;
}

} // namespace frameworktest
