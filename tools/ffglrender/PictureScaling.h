// Pictures brought to the size the user asked for with --size.
#pragma once

#include "Image.h"

#include <cstdint>

namespace ffglrender {

// The picture resampled to width x height, in linear light and weighted by alpha, so that edges
// neither darken nor bleed transparent colour: Mitchell filtering when it shrinks, Catmull-Rom
// when it grows. The same picture when the size does not change.
headless::Image Scaled(const headless::Image& picture, uint32_t width, uint32_t height);

} // namespace ffglrender
