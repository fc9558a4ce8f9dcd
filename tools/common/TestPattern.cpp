/*
 * Computes a test picture from pixel positions alone, so equal sizes give equal pictures, and
 * resizes pictures by picking source pixels without blending. The pattern is built with straight
 * alpha and premultiplied as its last step.
 */
#include "TestPattern.h"

#include "AlphaConversion.h"
#include "HsvToRgb.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace toolsupport {
namespace {

uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

headless::Image MakeTestPattern(uint32_t width, uint32_t height) {
    headless::Image straight(width, height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // The half pixel samples at pixel centres: a width of 4 gives u = 0.125, 0.375, 0.625
            // and 0.875.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
            // Hue stops short of 1, where it would meet red again.
            const std::array<float, 3> rgb = ffglex::HsvToRgb(u * 0.9f, 0.8f, 0.1f + 0.9f * v);
            const float centreDistance = std::hypot(u - 0.5f, v - 0.5f);
            // This runs past 0..1 on purpose and ToByte clamps it: 1.3 at the centre becomes
            // opaque, and near a corner, at distance 0.707, about -0.04 becomes 0.
            const float alpha = 1.3f - 1.9f * centreDistance;
            straight.SetPixel(x, y,
                              {ToByte(rgb[0]), ToByte(rgb[1]), ToByte(rgb[2]), ToByte(alpha)});
        }
    }
    return toolsupport::Premultiplied(std::move(straight));
}

headless::Image ResizedNearest(const headless::Image& picture, uint32_t width, uint32_t height) {
    headless::Image resized(width, height);
    for (uint32_t y = 0; y < height; ++y) {
        // The product is taken in 64 bits because it can overflow 32. As y stays below height, the
        // result stays below the source height; 2 rows stretched to 4 are read as 0, 0, 1, 1.
        const auto sourceY = static_cast<uint32_t>(uint64_t{y} * picture.Height() / height);
        for (uint32_t x = 0; x < width; ++x) {
            const auto sourceX = static_cast<uint32_t>(uint64_t{x} * picture.Width() / width);
            resized.SetPixel(x, y, picture.Pixel(sourceX, sourceY));
        }
    }
    return resized;
}

} // namespace toolsupport
