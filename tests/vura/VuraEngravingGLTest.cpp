// The engraving drawn by the shipped plugin through plugMain, as a host drives it: compared pixel
// by pixel with the CPU reference, and checked for what a user sees (thin lines on white, ink on
// black, the line direction, the dry/wet mix, alpha and grain). Every call must leave the host's
// GL state as it was and raise no GL error message.
//
// llvmpipe spends most of a second turning the effect's program into machine code at its first
// draw, so each test drives one instance through all its cases.
#include "ExpectedPixels.h"
#include "GLTest.h"
#include "HostFramebuffer.h"
#include "ImageComparison.h"
#include "InputTexture.h"
#include "PluginLibrary.h"
#include "PluginPaths.h"
#include "PluginSession.h"
#include "VuraReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using headless::Image;
using headless::Rgba8;
using testsupport::ImageOf;
using testsupport::ToChannel;
using vura_reference::Settings;

// Host indices of the parameters these tests set.
enum VuraParam : uint32_t {
    ParamLines = 0,
    ParamAngle = 1,
    ParamContrast = 2,
    ParamGrain = 3,
    ParamInvert = 4,
    ParamMix = 6,
};

// Paper at the centre of a line on a white picture: the soft edge of the ink reaches below zero
// half-width, so ink covers 1 - smoothstep(-0.06, 0.02, 0) = 0.15625 there.
constexpr double WhiteLineCentrePaper = 0.84375;

Image Solid(uint32_t width, uint32_t height, Rgba8 colour) {
    return ImageOf(width, height, [colour](uint32_t, uint32_t) { return colour; });
}

uint8_t Ramp(uint32_t position, uint32_t size) {
    return static_cast<uint8_t>(position * 255 / std::max(size - 1, 1u));
}

// Opaque; each channel a different function of the position, so that a shifted, mirrored or
// mis-scaled read shows, and lumas from dark to light.
Image Colourful(uint32_t width, uint32_t height) {
    return ImageOf(width, height, [width, height](uint32_t x, uint32_t y) {
        const uint8_t r = Ramp(x, width);
        const uint8_t g = Ramp(y, height);
        return Rgba8{r, g, static_cast<uint8_t>(255 - (r + g) / 2), 255};
    });
}

// Premultiplied: alpha grows from fully transparent in the first column to opaque in the last,
// over the colourful picture.
Image SemiTransparent(uint32_t width, uint32_t height) {
    const Image straight = Colourful(width, height);
    return ImageOf(width, height, [&straight, width](uint32_t x, uint32_t y) {
        const Rgba8 colour = straight.Pixel(x, y);
        const uint8_t alpha = Ramp(x, width);
        const auto premultiply = [alpha](uint8_t channel) {
            return static_cast<uint8_t>((channel * alpha + 127) / 255);
        };
        return Rgba8{premultiply(colour.r), premultiply(colour.g), premultiply(colour.b), alpha};
    });
}

// The reference's frame, rounded to 8 bits as GL writes it into the host's framebuffer.
Image ReferenceImage(const Image& picture, const Settings& settings) {
    const std::vector<uint8_t> bytes(picture.Data(), picture.Data() + picture.ByteSize());
    const std::vector<vura_reference::Premultiplied> pixels = vura_reference::RenderVura(
        bytes, static_cast<int>(picture.Width()), static_cast<int>(picture.Height()), settings);
    return ImageOf(picture.Width(), picture.Height(), [&](uint32_t x, uint32_t y) {
        const vura_reference::Premultiplied& p = pixels[size_t{y} * picture.Width() + x];
        return Rgba8{ToChannel(p.r), ToChannel(p.g), ToChannel(p.b), ToChannel(p.a)};
    });
}

// How many channels (alpha included) of two equally sized pictures differ by more than allowed.
size_t ChannelsApart(const Image& first, const Image& second, int allowed) {
    size_t count = 0;
    for (size_t i = 0; i < first.ByteSize(); ++i)
        if (std::abs(int{first.Data()[i]} - int{second.Data()[i]}) > allowed)
            ++count;
    return count;
}

// A frame compared with what the case also promises, beyond the reference.
using FrameCheck = std::function<void(const Image& picture, const Image& frame)>;

// Nine pixels a line: wide enough for the ink to be its soft edge at the pixel centre, not
// averaged over the pixel, and an odd number, so that a pixel centre sits on each line centre.
constexpr uint32_t ThinLinePixels = 9;

// One-pixel lines of paper 0.84 on white, on the pixel centres across the lines (x for vertical
// lines, y for horizontal ones) that sit on a line centre; the others are a ninth of a period
// away or more, where no ink reaches. White has no waviness.
FrameCheck ThinLinesOnLineCentres(bool acrossIsX) {
    return [acrossIsX](const Image& picture, const Image& frame) {
        const Image expected =
            ImageOf(picture.Width(), picture.Height(), [acrossIsX](uint32_t x, uint32_t y) {
                const uint32_t across = acrossIsX ? x : y;
                const uint8_t paper = across % ThinLinePixels == ThinLinePixels / 2
                                          ? ToChannel(WhiteLineCentrePaper)
                                          : 255;
                return Rgba8{paper, paper, paper, 255};
            });
        // A line centre lands within float rounding of ph = 0, where the ink is flat: one step.
        EXPECT_TRUE(testsupport::ImagesMatch(frame, expected, {1, 0.01},
                                             acrossIsX ? "vertical lines" : "horizontal lines"));
    };
}

void MostlyInk(const Image&, const Image& frame) {
    size_t inked = 0;
    uint8_t lightest = 0;
    for (uint32_t y = 0; y < frame.Height(); ++y) {
        for (uint32_t x = 0; x < frame.Width(); ++x) {
            const Rgba8 pixel = frame.Pixel(x, y);
            lightest = std::max(lightest, pixel.r);
            if (pixel.r <= ToChannel(0.1))
                ++inked;
        }
    }
    // Ink is full up to ph = 0.44 and still 0.16 at the border between two lines; paper stays
    // below 0.1 up to ph = 0.456, about nine pixels in ten.
    EXPECT_LE(lightest, ToChannel(WhiteLineCentrePaper) + 1);
    EXPECT_GE(inked, size_t{frame.Width()} * frame.Height() * 8 / 10);
}

// Lines too dense to draw on a flat picture: one tone everywhere, no false stripes or angles.
void EvenTone(const Image&, const Image& frame) {
    uint8_t darkest = 255;
    uint8_t lightest = 0;
    for (uint32_t y = 0; y < frame.Height(); ++y) {
        for (uint32_t x = 0; x < frame.Width(); ++x) {
            darkest = std::min(darkest, frame.Pixel(x, y).r);
            lightest = std::max(lightest, frame.Pixel(x, y).r);
        }
    }
    EXPECT_LE(lightest - darkest, 1);
}

void AlphaPassesThrough(const Image& picture, const Image& frame) {
    for (uint32_t y = 0; y < picture.Height(); ++y) {
        for (uint32_t x = 0; x < picture.Width(); ++x) {
            const Rgba8 in = picture.Pixel(x, y);
            const Rgba8 out = frame.Pixel(x, y);
            ASSERT_EQ(out.a, in.a) << "x " << x << ", y " << y;
            if (in.a == 0) {
                ASSERT_EQ(out, (Rgba8{0, 0, 0, 0})) << "x " << x << ", y " << y;
            }
        }
    }
}

void IsThePicture(const Image& picture, const Image& frame) {
    EXPECT_TRUE(testsupport::ImagesMatch(frame, picture, {0, 0.0}, "dry"));
}

// Largest: float differences across a soft line edge (fused or reordered operations, the
// driver's sin and cos) move a value over an 8-bit rounding boundary by one step. Mean: such
// pixels are a few percent of a frame.
constexpr testsupport::ImageTolerance LineEdgeRounding{1, 0.05};

enum class Picture { White, Grey, Black, Colourful, SemiTransparent };

Image Make(Picture picture, uint32_t width, uint32_t height) {
    switch (picture) {
    case Picture::White:
        return Solid(width, height, Rgba8{255, 255, 255, 255});
    case Picture::Grey:
        return Solid(width, height, Rgba8{128, 128, 128, 255});
    case Picture::Black:
        return Solid(width, height, Rgba8{0, 0, 0, 255});
    case Picture::Colourful:
        return Colourful(width, height);
    case Picture::SemiTransparent:
        return SemiTransparent(width, height);
    }
    return Image();
}

struct EngravingCase {
    const char* name;
    Picture picture;
    uint32_t width;
    uint32_t height;
    Settings settings;
    testsupport::ImageTolerance tolerance = LineEdgeRounding;
    FrameCheck alsoExpect = {};
    // 0: the texture is exactly the picture's size.
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
};

// llvmpipe builds new machine code for a texture whose sides change between powers of two and
// other sizes, so the pictures keep a power-of-two width and another height where they can.
// Settings are, in order: lines, angle, contrast, grain, invert, mix.
const std::vector<EngravingCase> EngravingCases = {
    {"WhiteAngleZeroRunsVertically", Picture::White, 32, 30 * ThinLinePixels, Settings{30.0f, 0.0f},
     LineEdgeRounding, ThinLinesOnLineCentres(true)},
    {"WhiteAngleNinetyRunsHorizontally", Picture::White, 32, 30 * ThinLinePixels,
     Settings{30.0f, 90.0f}, LineEdgeRounding, ThinLinesOnLineCentres(false)},
    {"WhiteAtDefaults", Picture::White, 64, 48, Settings{}},
    {"BlackAtDefaults", Picture::Black, 64, 48, Settings{}, LineEdgeRounding, MostlyInk},
    {"ColourfulAtDefaults", Picture::Colourful, 64, 96, Settings{}},
    {"FewLinesAcross", Picture::Colourful, 64, 48, Settings{30.0f, 0.0f}},
    // 1.3 pixels a line, as Lines 140 gives at 180 pixels high.
    {"LinesTooDenseToDrawShowTheTone", Picture::Grey, 64, 96, Settings{74.0f}, LineEdgeRounding,
     EvenTone},
    // 2.3 pixels a line: half way from the lines to the tone.
    {"LinesNearTwoPixelsFadePartly", Picture::Colourful, 64, 96, Settings{42.0f}},
    // 3 pixels a line: the ink averaged over the pixel's footprint across the lines.
    {"LinesOfThreePixelsAveragedOverThePixel", Picture::Colourful, 64, 96, Settings{32.0f}},
    // 6 pixels a line: over part of the footprint, on the way to the soft edge alone.
    {"LinesOfSixPixelsPartlyAveraged", Picture::Colourful, 64, 192, Settings{32.0f}},
    {"DenseLinesFullContrast", Picture::Colourful, 64, 48, Settings{400.0f, 135.0f, 1.0f}},
    {"HorizontalNoContrast", Picture::Colourful, 64, 48, Settings{60.0f, 90.0f, 0.0f}},
    {"Inverted", Picture::Colourful, 64, 48, Settings{140.0f, 20.0f, 0.5f, 0.0f, true}},
    {"SemiTransparent", Picture::SemiTransparent, 64, 96, Settings{}, LineEdgeRounding,
     AlphaPassesThrough},
    // Not 0.5: half of all 8-bit sums would fall exactly on a rounding tie, decided by one float
    // step.
    {"SemiTransparentPartlyMixed", Picture::SemiTransparent, 64, 96,
     Settings{140.0f, 20.0f, 0.5f, 0.0f, false, 0.3f}},
    // Un-premultiplying and premultiplying again is off by a float step at most, far from an 8-bit
    // rounding boundary: nothing may differ, colour or alpha.
    {"DryIsTheInput",
     Picture::SemiTransparent,
     64,
     96,
     Settings{140.0f, 20.0f, 0.5f, 0.0f, false, 0.0f},
     {0, 0.0},
     IsThePicture},
    // Hosts round textures up; the usual power-of-two texture costs one more build.
    {"PictureSmallerThanItsTexture",
     Picture::Colourful,
     40,
     30,
     Settings{},
     LineEdgeRounding,
     {},
     64,
     64},
};

// One instance of the shipped plugin drawing input pictures into a host framebuffer of the
// picture's size.
class VuraEngravingGLTest : public testsupport::GLTest {
protected:
    void TearDown() override {
        if (session) {
            EXPECT_EQ(session->Deinstantiate(), FF_SUCCESS);
            EXPECT_TRUE(session->StateChanges().empty())
                << ::testing::PrintToString(session->StateChanges());
        }
        input.Release();
        framebuffer.Release();
        GLTest::TearDown();
    }

    // The picture is handed over in a texture of textureWidth x textureHeight, as hosts that
    // round textures up do; the instance is made on the first call and resized on the next.
    void Show(const Image& picture, const Settings& settings, uint32_t textureWidth,
              uint32_t textureHeight) {
        input.Release();
        framebuffer.Release();
        input = headless::InputTexture::Create(picture, textureWidth, textureHeight);
        framebuffer = headless::HostFramebuffer::Create(picture.Width(), picture.Height());
        if (session) {
            EXPECT_EQ(session->Call(FF_RESIZE, &framebuffer.Viewport()), FF_SUCCESS);
        } else {
            session.emplace(headless::PluginSession::Instantiate(library, framebuffer.Viewport()));
        }
        Set(ParamLines, settings.lines);
        Set(ParamAngle, settings.angle);
        Set(ParamContrast, settings.contrast);
        Set(ParamGrain, settings.grain);
        Set(ParamInvert, settings.invert ? 1.0f : 0.0f);
        Set(ParamMix, settings.mix);
    }

    void Set(uint32_t index, float value) {
        EXPECT_EQ(session->SetParameter(index, value), FF_SUCCESS) << "parameter " << index;
    }

    // The host's framebuffer is cleared first to a colour the effect never draws on its own.
    Image Frame() {
        framebuffer.Clear(Rgba8{1, 2, 3, 4});
        EXPECT_EQ(session->ProcessFrame({&input}, framebuffer), FF_SUCCESS);
        return framebuffer.ReadViewportPixels();
    }

    static headless::PluginLibrary OpenShippedPlugin() {
        headless::PluginLibrary library = headless::PluginLibrary::Open(ShippedPluginPath);
        EXPECT_EQ(library.Call(FF_INITIALISE_V2), FF_SUCCESS);
        return library;
    }

    const headless::PluginLibrary library = OpenShippedPlugin();
    headless::InputTexture input;
    headless::HostFramebuffer framebuffer;
    std::optional<headless::PluginSession> session;
};

TEST_F(VuraEngravingGLTest, EveryPixelMatchesTheCpuReference) {
    for (const EngravingCase& c : EngravingCases) {
        SCOPED_TRACE(c.name);
        const Image picture = Make(c.picture, c.width, c.height);
        Show(picture, c.settings, c.textureWidth != 0 ? c.textureWidth : c.width,
             c.textureHeight != 0 ? c.textureHeight : c.height);
        const Image frame = Frame();
        EXPECT_TRUE(testsupport::ImagesMatch(frame, ReferenceImage(picture, c.settings),
                                             c.tolerance, c.name));
        if (c.alsoExpect)
            c.alsoExpect(picture, frame);
    }
}

TEST_F(VuraEngravingGLTest, StillInputStaysStillWithoutGrainAndFlickersWithIt) {
    const Image picture = Colourful(64, 48);
    Show(picture, Settings{}, picture.Width(), picture.Height());
    const Image still = Frame();
    EXPECT_TRUE(testsupport::ImagesMatch(Frame(), still, {0, 0.0}, "second frame"));

    Set(ParamGrain, 1.0f);
    const Image grainy = Frame();
    const Image nextGrainy = Frame();
    // The grain is new every frame: most pixels whose ink is not pinned at 0 or 1 change.
    EXPECT_GT(ChannelsApart(grainy, nextGrainy, 0), grainy.ByteSize() / 4);
    // Grain 1 moves the ink by at most a quarter either way: 64 steps, and one for rounding. Over
    // the many pixels whose ink is far from 0 and 1 it comes within a few steps of that.
    EXPECT_EQ(ChannelsApart(grainy, still, 65), 0u);
    EXPECT_EQ(ChannelsApart(nextGrainy, still, 65), 0u);
    EXPECT_GT(ChannelsApart(grainy, still, 57), 0u);
}

} // namespace
