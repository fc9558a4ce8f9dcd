// How far a rendered picture is from the expected one, channel by channel, and whether that is
// within a tolerance. Differences are in 8-bit channel steps (0..255).
#pragma once

#include "Image.h"

#include <cstdint>
#include <string>

namespace headless {

// Whoever compares states the limits, with a reason for them.
struct ImageTolerance {
    int largestChannelDifference = 0;
    double meanChannelDifference = 0.0;
};

struct ImageDifference {
    bool sameSize = true;
    int largest = 0;
    // Where the largest difference is: x from the left, y from the bottom.
    uint32_t largestX = 0;
    uint32_t largestY = 0;
    double mean = 0.0;

    bool Within(ImageTolerance tolerance) const {
        return sameSize && largest <= tolerance.largestChannelDifference &&
               mean <= tolerance.meanChannelDifference;
    }
};

// Over every channel, alpha included.
ImageDifference MeasureDifference(const Image& actual, const Image& expected);

// "size 4x4, expected 8x8", or "largest channel difference 3 (allowed 1) at x 2, y 5 from the
// bottom; mean 0.2 (allowed 0.05)".
std::string Describe(const ImageDifference& difference, ImageTolerance tolerance,
                     const Image& actual, const Image& expected);

} // namespace headless
