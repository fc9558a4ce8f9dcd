// The pictures the benchmark and the validator feed the plugins: premultiplied RGBA8 at the frame
// size.
#pragma once

#include "Image.h"

#include <cstdint>

namespace toolsupport {

// A deterministic picture with something for every kind of effect to work on: hue running
// across, brightness running up, and alpha falling from opaque in the middle to transparent in
// the corners. Premultiplied.
headless::Image MakeTestPattern(uint32_t width, uint32_t height);

// The picture resized to width x height by taking the nearest pixel; enough to feed a benchmark
// a picture of the frame size.
headless::Image ResizedNearest(const headless::Image& picture, uint32_t width, uint32_t height);

} // namespace toolsupport
