// An RGBA8 picture in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

namespace headless {

struct Rgba8 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
};

inline bool operator==(Rgba8 left, Rgba8 right) {
    return left.r == right.r && left.g == right.g && left.b == right.b && left.a == right.a;
}
inline bool operator!=(Rgba8 left, Rgba8 right) {
    return !(left == right);
}
std::ostream& operator<<(std::ostream& stream, Rgba8 colour);

// Rows run bottom to top, as GL stores them: row 0 is the bottom row, so pixels move between
// memory and glTexImage2D or glReadPixels without flipping. Image files are flipped on the way in
// and out. Four bytes per pixel, rows packed without padding.
class Image {
public:
    Image() = default;
    Image(uint32_t width, uint32_t height, Rgba8 fill = {});

    uint32_t Width() const { return width; }
    uint32_t Height() const { return height; }
    bool Empty() const { return pixels.empty(); }

    // x from the left, y from the bottom.
    Rgba8 Pixel(uint32_t x, uint32_t y) const;
    void SetPixel(uint32_t x, uint32_t y, Rgba8 colour);

    uint8_t* Data() { return pixels.data(); }
    const uint8_t* Data() const { return pixels.data(); }
    size_t ByteSize() const { return pixels.size(); }
    size_t RowBytes() const { return size_t{width} * 4; }

private:
    size_t Offset(uint32_t x, uint32_t y) const;

    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
};

} // namespace headless
