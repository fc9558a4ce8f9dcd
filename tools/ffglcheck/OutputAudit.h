// Whether a frame a plugin delivered is a picture a host can use: every value finite, nothing
// negative, alpha at most 1 and, as colour is premultiplied, no colour channel above alpha.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ffglcheck {

struct OutputAudit {
    uint64_t pixels = 0;
    uint64_t notFinite = 0;
    uint64_t outOfRange = 0; // a channel below 0 or alpha above 1
    uint64_t colourAboveAlpha = 0;
    // The first bad pixel: "pixel (x, y) = (r, g, b, a)".
    std::string firstBad;

    bool Valid() const { return notFinite == 0 && outOfRange == 0 && colourAboveAlpha == 0; }
    // "3 of 1536 pixels not finite, 2 with colour above alpha; first: pixel (4, 0) = ...".
    std::string Describe() const;
};

// values: four floats per pixel, rows of width pixels, as read from a float framebuffer.
// Rounding in 8-bit and 16-bit intermediate targets is allowed for (two 8-bit steps).
OutputAudit AuditOutput(const std::vector<float>& values, uint32_t width);

} // namespace ffglcheck
