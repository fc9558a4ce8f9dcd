/*
 * Rescales the first three bytes of four-byte pixels by the fourth, in the picture passed by
 * value, and returns it.
 */
#include "AlphaConversion.h"

#include <algorithm>
#include <cstdint>

namespace toolsupport {

headless::Image Premultiplied(headless::Image picture) {
    uint8_t* pixel = picture.Data();
    for (size_t offset = 0; offset < picture.ByteSize(); offset += 4, pixel += 4) {
        const unsigned alpha = pixel[3];
        // Adding 127 rounds the division: 200 at alpha 128 gives 25727 / 255 = 100.
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = static_cast<uint8_t>((pixel[channel] * alpha + 127) / 255);
    }
    return picture;
}

headless::Image Unpremultiplied(headless::Image picture) {
    uint8_t* pixel = picture.Data();
    for (size_t offset = 0; offset < picture.ByteSize(); offset += 4, pixel += 4) {
        const unsigned alpha = pixel[3];
        // Going back, 100 at alpha 128 gives 25564 / 128 = 199. Colours above their alpha would
        // exceed 255 without the limit.
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = alpha == 0 ? 0
                                        : static_cast<uint8_t>(std::min(
                                              255u, (pixel[channel] * 255u + alpha / 2) / alpha));
    }
    return picture;
}

} // namespace toolsupport
