// Building the pictures that tests hand to plugins or expect back from them.
#pragma once

#include "Image.h"

#include <cstdint>
#include <functional>

namespace testsupport {

// An image of the given size in which every pixel is colour(x, y), y from the bottom.
headless::Image ImageOf(uint32_t width, uint32_t height,
                        const std::function<headless::Rgba8(uint32_t, uint32_t)>& colour);

// 0..1 to an 8-bit channel, rounded to nearest as GL writes normalised values.
uint8_t ToChannel(double value);

} // namespace testsupport
