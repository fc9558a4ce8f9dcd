/*
 * Makes one straight-alpha pattern up front and hands out copies of it, each rotated sideways by a
 * shift that follows from the number of frames given.
 */
#include "TestPictureSource.h"

#include "AlphaConversion.h"
#include "TestPattern.h"

#include <algorithm>

namespace ffglplay {
namespace {

constexpr uint32_t patternWidth = 320;
constexpr uint32_t patternHeight = 180;
// Columns moved per frame.
constexpr uint32_t drift = 2;

} // namespace

TestPictureSource::TestPictureSource()
    : pattern(
          toolsupport::Unpremultiplied(toolsupport::MakeTestPattern(patternWidth, patternHeight))) {
}

headless::Image TestPictureSource::Next() {
    headless::Image frame(patternWidth, patternHeight);
    // In bytes, four to a pixel: frame 3 starts at column 6, byte 24, and frame 160 is back at 0.
    const size_t shift = (given * drift % patternWidth) * 4;
    for (uint32_t row = 0; row < patternHeight; ++row) {
        const uint8_t* from = pattern.Data() + row * pattern.RowBytes();
        uint8_t* to = frame.Data() + row * frame.RowBytes();
        std::rotate_copy(from, from + shift, from + pattern.RowBytes(), to);
    }
    ++given;
    return frame;
}

} // namespace ffglplay
