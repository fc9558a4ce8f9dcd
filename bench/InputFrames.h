// The input pictures of the frames at one size: one still picture for every frame, or a keyed
// figure sliding across the frame and back. Frame n is the same picture whoever asks, so that
// every row sees the same sequence.
#pragma once

#include "FrameSize.h"
#include "Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace bench {

class InputFrames {
public:
    static InputFrames Still(headless::Image picture);
    // The figure is made once; each frame places it anew, so a 3840x2160 run holds two pictures
    // rather than a cycle of them.
    static InputFrames SlidingFigure(FrameSize size);

    bool Moving() const { return !figure.Empty(); }
    // Premultiplied RGBA8 of the frame size; for a moving input it stays valid until the next call.
    const headless::Image& Frame(size_t index);
    // Where the figure's strip starts in frame index, in pixels from the left.
    uint32_t FigureLeft(size_t index) const;

private:
    // Still: the picture. Moving: the frame last placed.
    headless::Image picture;
    // The figure alone in a strip as high as the frame.
    headless::Image figure;
    uint32_t pixelsPerFrame = 0;
    std::optional<size_t> placed;
};

// Pixels the figure moves in a frame of this width: 4 at 640 wide, in proportion, at least 1.
uint32_t SlidePixelsPerFrame(uint32_t frameWidth);

} // namespace bench
