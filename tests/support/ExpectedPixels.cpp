/*
 * Builds expected pictures in memory by asking a function for the colour of each pixel, and turns
 * fractions into channel bytes.
 */
#include "ExpectedPixels.h"

#include <algorithm>
#include <cmath>

namespace testsupport {

headless::Image ImageOf(uint32_t width, uint32_t height,
                        const std::function<headless::Rgba8(uint32_t, uint32_t)>& colour) {
    headless::Image image(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            image.SetPixel(x, y, colour(x, y));
    return image;
}

uint8_t ToChannel(double value) {
    // Clamped first, so 1.2 gives 255; 0.5 gives 127.5 and rounds up to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

} // namespace testsupport
