// How much an engraving still looks like lines: the structure tensor of the output's luma summed
// over 16x16 blocks, clean parallel lines near 1, noise near 0.
#pragma once

#include "Image.h"

#include <functional>

namespace testsupport {

// Coherence over the blocks in which every pixel passes inside(x, y); 0 when there is none.
double LineCoherence(const headless::Image& picture,
                     const std::function<bool(uint32_t, uint32_t)>& inside);

} // namespace testsupport
