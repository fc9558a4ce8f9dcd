// PNG files with a chosen zlib level: the fast levels make the encoder keep pace with a render.
#pragma once

#include "Image.h"

#include <cstdint>
#include <vector>

namespace toolsupport {

// What a user gets without --png-compression: a little larger than libpng's default, many times
// faster.
constexpr int defaultPngCompression = 1;
constexpr int largestPngCompression = 9;

// The file's bytes, RGBA with 8 bits per channel; level 0 (stored) to 9 (smallest). Throws
// ToolError (render failed) when the encoder fails.
std::vector<uint8_t> EncodePng(const headless::Image& picture, int level);

} // namespace toolsupport
