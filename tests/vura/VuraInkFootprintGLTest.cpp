// The ink averaged over each pixel's footprint across the lines. Lines of two and a half pixels,
// as the defaults give at 640x360, must come close to the ideal: the same picture drawn four times
// as large, each pixel's tone held over its block, and averaged down. An ink edge sampled at the
// pixel centre stepped there into dotted rows and chevrons. Lines of eight pixels and more must
// stay as they were drawn before.
#include "ExpectedPixels.h"
#include "ImageComparison.h"
#include "ImageFile.h"
#include "ShippedPluginGLTest.h"
#include "VuraReference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using headless::Image;
using headless::Rgba8;
using testsupport::ImageOf;
using testsupport::ToChannel;

constexpr uint32_t Width = 320;
constexpr uint32_t Height = 180;
constexpr uint32_t Scale = 4;
// 2.57 pixels a line, as the default 140 lines at 640x360.
constexpr float DenseLines = 70.0f;

struct Photograph {
    const char* file;
    // The mean grey difference from the ideal when the ink edge was sampled at the pixel centre.
    double centreSampledDifference;
};

// Grey copies of the photographs, 320x180 (tests/vura/pictures/SOURCES.md).
const std::vector<Photograph> Photographs = {
    {"astronaut-320x180.png", 0.0797},
    {"coffee-320x180.png", 0.1178},
};

Image ReadPhotograph(const Photograph& photograph) {
    return headless::ReadPng(std::filesystem::path(KORVO_SOURCE_DIR) / "tests" / "vura" /
                             "pictures" / photograph.file);
}

// Every pixel a scale x scale block.
Image Enlarged(const Image& picture, uint32_t scale) {
    return ImageOf(picture.Width() * scale, picture.Height() * scale,
                   [&](uint32_t x, uint32_t y) { return picture.Pixel(x / scale, y / scale); });
}

double Grey(Rgba8 pixel) {
    return (pixel.r + pixel.g + pixel.b) / (3.0 * 255.0);
}

// Mean over the frame's pixels of the grey's distance from the mean grey of the pixel's block
// in the frame drawn scale times as large, 0..1.
double MeanGreyDifference(const Image& frame, const Image& enlargedFrame, uint32_t scale) {
    double sum = 0.0;
    for (uint32_t y = 0; y < frame.Height(); ++y) {
        for (uint32_t x = 0; x < frame.Width(); ++x) {
            double block = 0.0;
            for (uint32_t j = 0; j < scale; ++j)
                for (uint32_t i = 0; i < scale; ++i)
                    block += Grey(enlargedFrame.Pixel(x * scale + i, y * scale + j));
            sum += std::abs(Grey(frame.Pixel(x, y)) - block / (scale * scale));
        }
    }
    return sum / (static_cast<double>(frame.Width()) * frame.Height());
}

// The CPU reference's frame, rounded to 8 bits as GL writes it.
Image ReferenceImage(const Image& picture, const vura_reference::Settings& settings,
                     vura_reference::InkSampling sampling) {
    const std::vector<uint8_t> bytes(picture.Data(), picture.Data() + picture.ByteSize());
    const std::vector<vura_reference::Premultiplied> pixels =
        vura_reference::RenderVura(bytes, static_cast<int>(picture.Width()),
                                   static_cast<int>(picture.Height()), settings, sampling);
    return ImageOf(picture.Width(), picture.Height(), [&](uint32_t x, uint32_t y) {
        const vura_reference::Premultiplied& p = pixels[size_t{y} * picture.Width() + x];
        return Rgba8{ToChannel(p.r), ToChannel(p.g), ToChannel(p.b), ToChannel(p.a)};
    });
}

// Frames of 320x180 in the fixture's framebuffer, and four times as large in one of its own.
class VuraInkFootprintGLTest : public testsupport::ShippedPluginGLTest {
protected:
    VuraInkFootprintGLTest() : ShippedPluginGLTest(Width, Height) {}

    void SetUp() override {
        ShippedPluginGLTest::SetUp();
        largeFramebuffer = headless::HostFramebuffer::Create(Width * Scale, Height * Scale);
        largeInput = headless::InputTexture::Create(Image(Width * Scale, Height * Scale));
    }

    void TearDown() override {
        largeInput.Release();
        largeFramebuffer.Release();
        ShippedPluginGLTest::TearDown();
    }

    // Nothing moves: no inertia, and the picture stands still.
    headless::PluginSession& StillInstance(float lines) {
        return Instance({{"Inertia", 0.0f}, {"Lines", lines}});
    }

    headless::PluginSession& LargeInstance(float lines) {
        headless::PluginSession& session = StillInstance(lines);
        EXPECT_EQ(session.Call(FF_RESIZE, &largeFramebuffer.Viewport()), FF_SUCCESS);
        return session;
    }

    Image LargeFrame(headless::PluginSession& session, const Image& picture) {
        largeInput.Replace(picture);
        largeFramebuffer.Clear(Rgba8{0, 0, 0, 0});
        EXPECT_EQ(session.ProcessFrame({&largeInput}, largeFramebuffer), FF_SUCCESS);
        return largeFramebuffer.ReadViewportPixels();
    }

    headless::HostFramebuffer largeFramebuffer;
    headless::InputTexture largeInput;
};

TEST_F(VuraInkFootprintGLTest, DenseLinesComeCloseToTheFrameDrawnFourTimesAsLarge) {
    headless::PluginSession& small = StillInstance(DenseLines);
    // The same lines across the frame, four times as many pixels a line.
    headless::PluginSession& large = LargeInstance(DenseLines);
    for (const Photograph& photograph : Photographs) {
        SCOPED_TRACE(photograph.file);
        const Image picture = ReadPhotograph(photograph);
        const Image frame = Frame(small, picture, 0.0, Rgba8{0, 0, 0, 0});
        const Image largeFrame = LargeFrame(large, Enlarged(picture, Scale));
        EXPECT_LE(MeanGreyDifference(frame, largeFrame, Scale),
                  photograph.centreSampledDifference / 3.0);
    }
}

TEST_F(VuraInkFootprintGLTest, LinesOfEightPixelsAndMoreAreDrawnAsBefore) {
    // 10.3 and 8 pixels a line at 720 pixels high.
    for (const float lines : {DenseLines, 90.0f}) {
        headless::PluginSession& session = LargeInstance(lines);
        vura_reference::Settings settings;
        settings.lines = lines;
        for (const Photograph& photograph : Photographs) {
            const std::string label = std::string(photograph.file) + " at " +
                                      std::to_string(static_cast<int>(lines)) + " lines";
            SCOPED_TRACE(label);
            const Image picture = Enlarged(ReadPhotograph(photograph), Scale);
            // Mean: at most one 8-bit step. Largest: float differences across a soft line edge
            // move a value over a rounding boundary by one step.
            EXPECT_TRUE(testsupport::ImagesMatch(
                LargeFrame(session, picture),
                ReferenceImage(picture, settings, vura_reference::InkSampling::PixelCentre),
                {1, 1.0}, label));
        }
    }
}

} // namespace
