// The moving input: every row must see the same frame n whatever was asked before, the figure must
// move and stay whole, and both keys the standard rows use must find it.
#include "InputFrames.h"
#include "InputPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using bench::FrameSize;
using bench::InputFrames;

std::vector<uint8_t> Bytes(const headless::Image& picture) {
    return {picture.Data(), picture.Data() + picture.ByteSize()};
}

struct Columns {
    uint32_t first = UINT32_MAX;
    uint32_t last = 0;
};

Columns CoveredColumns(const headless::Image& picture) {
    Columns columns;
    for (uint32_t y = 0; y < picture.Height(); ++y)
        for (uint32_t x = 0; x < picture.Width(); ++x)
            if (picture.Pixel(x, y).a > 0) {
                columns.first = std::min(columns.first, x);
                columns.last = std::max(columns.last, x);
            }
    return columns;
}

size_t CoveredPixels(const headless::Image& picture) {
    size_t covered = 0;
    for (uint32_t y = 0; y < picture.Height(); ++y)
        for (uint32_t x = 0; x < picture.Width(); ++x)
            covered += picture.Pixel(x, y).a > 0 ? 1 : 0;
    return covered;
}

TEST(InputFramesTest, SpeedFollowsTheFrameWidth) {
    struct Case {
        uint32_t width;
        uint32_t pixelsPerFrame;
    };
    for (const Case& c : {Case{640, 4}, Case{1280, 8}, Case{1920, 12}, Case{3840, 24}, Case{64, 1},
                          Case{1, 1}, Case{400, 3}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(bench::SlidePixelsPerFrame(c.width), c.pixelsPerFrame);
    }
}

// Rows take turns, so frames are asked for out of order; frame n must not depend on that.
TEST(InputFramesTest, FrameNIsTheSameWhateverWasAskedBefore) {
    InputFrames frames = InputFrames::SlidingFigure({160, 90});
    const std::vector<uint8_t> first = Bytes(frames.Frame(3));
    frames.Frame(40);
    frames.Frame(2);
    EXPECT_EQ(Bytes(frames.Frame(3)), first);
    EXPECT_EQ(Bytes(InputFrames::SlidingFigure({160, 90}).Frame(3)), first);
}

// From edge to edge and back, a whole figure in every frame: no trail, nothing cut off.
TEST(InputFramesTest, FigureSlidesAcrossAndBackWhole) {
    for (const FrameSize size : {FrameSize{160, 90}, FrameSize{64, 36}, FrameSize{90, 160}}) {
        SCOPED_TRACE(bench::Describe(size));
        InputFrames frames = InputFrames::SlidingFigure(size);
        const uint32_t step = bench::SlidePixelsPerFrame(size.width);
        const size_t covered = CoveredPixels(frames.Frame(0));
        ASSERT_GT(covered, 0u);
        EXPECT_LE(CoveredColumns(frames.Frame(0)).first, 1u);
        size_t farthest = 0;
        bool cameBack = false;
        for (size_t index = 1; index < 400; ++index) {
            const uint32_t left = frames.FigureLeft(index);
            const uint32_t before = frames.FigureLeft(index - 1);
            EXPECT_LE(std::max(left, before) - std::min(left, before), step) << index;
            cameBack = cameBack || left < before;
            if (left > frames.FigureLeft(farthest))
                farthest = index;
            if (index % 37 == 0) {
                EXPECT_EQ(CoveredPixels(frames.Frame(index)), covered) << index;
            }
        }
        EXPECT_GE(CoveredColumns(frames.Frame(farthest)).last, size.width - 2);
        EXPECT_EQ(CoveredPixels(frames.Frame(farthest)), covered);
        EXPECT_TRUE(cameBack);
    }
}

// Sizes as tall as 2x300 are allowed; the figure is then wider than the frame.
TEST(InputFramesTest, AFrameNarrowerThanTheFigureShowsItsMiddle) {
    for (const FrameSize size : {FrameSize{20, 90}, FrameSize{2, 300}}) {
        SCOPED_TRACE(bench::Describe(size));
        InputFrames frames = InputFrames::SlidingFigure(size);
        for (size_t index : {0, 5}) {
            const headless::Image& picture = frames.Frame(index);
            EXPECT_EQ(picture.Pixel(size.width / 2, size.height / 2).a, 255) << index;
        }
    }
}

// The alpha key takes the figure's alpha; the luma key at its default 0.12 (soft 0.04 either side)
// needs the straight grey of every covered pixel well above 0.12 and nothing outside.
TEST(InputFramesTest, AlphaKeyAndDefaultLumaKeyBothFindTheFigure) {
    InputFrames frames = InputFrames::SlidingFigure({320, 180});
    const headless::Image& picture = frames.Frame(17);
    size_t opaque = 0;
    for (uint32_t y = 0; y < picture.Height(); ++y) {
        for (uint32_t x = 0; x < picture.Width(); ++x) {
            const headless::Rgba8 pixel = picture.Pixel(x, y);
            ASSERT_LE(pixel.r, pixel.a) << "not premultiplied at " << x << "," << y;
            if (pixel.a < 255)
                continue;
            ++opaque;
            // 0.15, the figure's darkest grey: the key's smoothstep gives 0.97 there.
            EXPECT_GE(pixel.r, 38) << "too dark for the luma key at " << x << "," << y;
        }
    }
    EXPECT_GT(opaque, picture.Width() * picture.Height() / 8);
}

TEST(InputFramesTest, StillInputsGiveOnePictureAndTheReportSaysWhichMoves) {
    InputFrames still = bench::InputPicture::TestPattern().At({32, 18});
    EXPECT_FALSE(still.Moving());
    const std::vector<uint8_t> first = Bytes(still.Frame(0));
    EXPECT_EQ(Bytes(still.Frame(25)), first);

    const bench::InputPicture moving = bench::InputPicture::MovingFigure();
    EXPECT_TRUE(moving.At({32, 18}).Moving());
    EXPECT_EQ(moving.Description().rfind("moving", 0), 0u) << moving.Description();
    EXPECT_EQ(bench::InputPicture::TestPattern().Description().find("moving"), std::string::npos);
}

} // namespace
