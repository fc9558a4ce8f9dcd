/*
 * Keeps the pixels in one packed byte vector that the constructor sizes and fills. Pixel and
 * SetPixel find their bytes through Offset, whose range check is an assert and vanishes when
 * NDEBUG is defined.
 */
#include "Image.h"

#include <cassert>
#include <ostream>

namespace headless {

// The channels are widened to int because a stream prints uint8_t as a character.
std::ostream& operator<<(std::ostream& stream, Rgba8 colour) {
    return stream << "rgba(" << int{colour.r} << ", " << int{colour.g} << ", " << int{colour.b}
                  << ", " << int{colour.a} << ")";
}

Image::Image(uint32_t width, uint32_t height, Rgba8 fill)
    : width(width), height(height), pixels(size_t{width} * height * 4) {
    for (size_t offset = 0; offset < pixels.size(); offset += 4) {
        pixels[offset] = fill.r;
        pixels[offset + 1] = fill.g;
        pixels[offset + 2] = fill.b;
        pixels[offset + 3] = fill.a;
    }
}

// In an image 4 wide, x 2 and y 1 give (1 * 4 + 2) * 4 = 24.
size_t Image::Offset(uint32_t x, uint32_t y) const {
    assert(x < width && y < height);
    return (size_t{y} * width + x) * 4;
}

Rgba8 Image::Pixel(uint32_t x, uint32_t y) const {
    const uint8_t* p = pixels.data() + Offset(x, y);
    return Rgba8{p[0], p[1], p[2], p[3]};
}

void Image::SetPixel(uint32_t x, uint32_t y, Rgba8 colour) {
    uint8_t* p = pixels.data() + Offset(x, y);
    p[0] = colour.r;
    p[1] = colour.g;
    p[2] = colour.b;
    p[3] = colour.a;
}

} // namespace headless
