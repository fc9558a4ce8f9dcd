/*
 * Draws a textured oval whose size depends on the frame height alone. MakeKeyedFigure samples
 * KeyedFigureAt at each pixel and stores the result premultiplied. Offsets are measured from the
 * body's centre, so the texture travels with the body.
 */
#include "KeyedFigure.h"

#include "ValueNoise.h"

#include <algorithm>
#include <cmath>

namespace headless {
namespace {

constexpr double HalfWidthOfHeight = 0.22;
constexpr double HalfHeightOfHeight = 0.38;

uint8_t ToChannel(double value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

} // namespace

double KeyedFigureHalfWidth(double frameHeight) {
    return frameHeight * HalfWidthOfHeight;
}

FigureSample KeyedFigureAt(double dx, double dy, double frameHeight, double detail) {
    const double radiusX = KeyedFigureHalfWidth(frameHeight);
    const double radiusY = frameHeight * HalfHeightOfHeight;
    // Approximate distance in pixels inside the outline. In a frame 100 high radiusX is 22, so at
    // dx 21.5, dy 0 this gives 0.5, which becomes half alpha.
    const double edge = (1.0 - std::hypot(dx / radiusX, dy / radiusY)) * radiusX;
    // A fine texture with a coarse one over it, as in a photograph of cloth or skin.
    const double grey = 0.15 + 0.7 * (0.6 * ValueNoise(dx / detail, dy / detail) +
                                      0.4 * ValueNoise(dx / (6 * detail), dy / (6 * detail)));
    return {grey, std::clamp(edge, 0.0, 1.0)};
}

Image MakeKeyedFigure(uint32_t width, uint32_t height, double centreX, double detail) {
    Image picture(width, height);
    const double centreY = height * 0.5;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const FigureSample sample =
                KeyedFigureAt(x + 0.5 - centreX, y + 0.5 - centreY, height, detail);
            if (sample.alpha <= 0.0)
                continue;
            // Grey 0.5 at alpha 0.5 is stored as 64 with alpha 128.
            const uint8_t grey = ToChannel(sample.grey * sample.alpha);
            picture.SetPixel(x, y, Rgba8{grey, grey, grey, ToChannel(sample.alpha)});
        }
    }
    return picture;
}

} // namespace headless
