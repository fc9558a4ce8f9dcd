#include "InputFrames.h"

#include "KeyedFigure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bench {
namespace {

constexpr double SlidePixelsAt640 = 4.0;
// A texture feature of 2 pixels at 360 high: fine enough for the engraving's lines to cross it.
constexpr double TextureDetailOfHeight = 2.0 / 360.0;

} // namespace

uint32_t SlidePixelsPerFrame(uint32_t frameWidth) {
    return std::max(1u, static_cast<uint32_t>(std::lround(SlidePixelsAt640 * frameWidth / 640.0)));
}

InputFrames InputFrames::Still(headless::Image picture) {
    InputFrames frames;
    frames.picture = std::move(picture);
    return frames;
}

InputFrames InputFrames::SlidingFigure(FrameSize size) {
    InputFrames frames;
    // A pixel of transparency either side of the soft edge; whole-pixel steps keep the texture
    // fixed to the body.
    const auto stripWidth =
        static_cast<uint32_t>(std::ceil(2.0 * headless::KeyedFigureHalfWidth(size.height)) + 2.0);
    frames.figure = headless::MakeKeyedFigure(stripWidth, size.height, stripWidth / 2.0,
                                              size.height * TextureDetailOfHeight);
    frames.picture = headless::Image(size.width, size.height);
    frames.pixelsPerFrame = SlidePixelsPerFrame(size.width);
    return frames;
}

uint32_t InputFrames::FigureLeft(size_t index) const {
    const uint32_t travel = picture.Width() > figure.Width() ? picture.Width() - figure.Width() : 0;
    if (travel == 0)
        return 0;
    // Across and back: a triangle wave over twice the travel.
    const uint64_t along = uint64_t{index} * pixelsPerFrame % (2 * uint64_t{travel});
    return static_cast<uint32_t>(along <= travel ? along : 2 * travel - along);
}

const headless::Image& InputFrames::Frame(size_t index) {
    if (!Moving() || placed == index)
        return picture;
    std::memset(picture.Data(), 0, picture.ByteSize());
    const uint32_t left = FigureLeft(index);
    // A frame narrower than the figure shows its middle, standing still.
    const uint32_t cropped =
        figure.Width() > picture.Width() ? (figure.Width() - picture.Width()) / 2 : 0;
    const size_t bytes = size_t{std::min(figure.Width(), picture.Width() - left)} * 4;
    for (uint32_t y = 0; y < picture.Height(); ++y)
        std::memcpy(picture.Data() + y * picture.RowBytes() + size_t{left} * 4,
                    figure.Data() + y * figure.RowBytes() + size_t{cropped} * 4, bytes);
    placed = index;
    return picture;
}

} // namespace bench
