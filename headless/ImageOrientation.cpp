#include "ImageOrientation.h"

#include <algorithm>
#include <array>

namespace headless {
namespace {

// In top-down coordinates, as EXIF counts them: the stored picture is first transposed (rows
// become columns), then mirrored.
struct Turn {
    int exifOrientation;
    bool transpose;
    bool mirrorLeftRight;
    bool mirrorTopBottom;
};

constexpr std::array<Turn, 8> turns{{
    // orientation, transpose, mirror left-right, mirror top-bottom
    {1, false, false, false},
    {2, false, true, false},
    {3, false, true, true},
    {4, false, false, true},
    {5, true, false, false},
    {6, true, true, false}, // turned a quarter clockwise
    {7, true, true, true},
    {8, true, false, true}, // turned a quarter anticlockwise
}};

} // namespace

Image Upright(Image stored, int exifOrientation) {
    const auto turn = std::find_if(turns.begin(), turns.end(), [&](const Turn& candidate) {
        return candidate.exifOrientation == exifOrientation;
    });
    if (turn == turns.end() || turn->exifOrientation == 1)
        return stored;
    const uint32_t storedWidth = stored.Width();
    const uint32_t storedHeight = stored.Height();
    const uint32_t width = turn->transpose ? storedHeight : storedWidth;
    const uint32_t height = turn->transpose ? storedWidth : storedHeight;
    Image upright(width, height);
    for (uint32_t fromTop = 0; fromTop < storedHeight; ++fromTop) {
        for (uint32_t fromLeft = 0; fromLeft < storedWidth; ++fromLeft) {
            const uint32_t across = turn->transpose ? fromTop : fromLeft;
            const uint32_t down = turn->transpose ? fromLeft : fromTop;
            const uint32_t x = turn->mirrorLeftRight ? width - 1 - across : across;
            const uint32_t y = turn->mirrorTopBottom ? height - 1 - down : down;
            // Image rows count from the bottom.
            upright.SetPixel(x, height - 1 - y, stored.Pixel(fromLeft, storedHeight - 1 - fromTop));
        }
    }
    return upright;
}

} // namespace headless
