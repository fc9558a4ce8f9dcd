// Whether an engraving's lines keep their period and direction: a block of the output's luma
// whose stripes are stretched, squeezed or turned away from the lines the effect draws is
// misplaced, however coherent its stripes are. Coherence alone cannot see lines magnified into
// wider stripes; this measure can.
//
// For each 32x32 block (stride 16) in which every pixel passes `inside` and whose luma varies by
// at least 0.02 (variance, luma 0..1): the power spectrum of the block with its mean removed and a
// Hann window. Its stripe energy is the energy at radial frequencies from 0.25 to 1.6 f0, where
// f0 = lines / picture height in cycles per pixel; the block is misplaced when less than half of
// its stripe energy lies within 0.3 f0 of the lines' own wave vector, +-f0 along the angle.
#pragma once

#include "Image.h"

#include <cstdint>
#include <functional>

namespace testsupport {

struct LinePlacement {
    // Blocks that were judged: inside, and with enough variance.
    uint32_t blocks = 0;
    uint32_t misplaced = 0;

    double MisplacedFraction() const { return blocks > 0 ? double(misplaced) / blocks : 0.0; }
};

// lines: the effect's Lines (per picture height); angleDegrees: its Angle, 0 for vertical lines.
LinePlacement MeasureLinePlacement(const headless::Image& picture, double lines,
                                   double angleDegrees,
                                   const std::function<bool(uint32_t, uint32_t)>& inside);

} // namespace testsupport
