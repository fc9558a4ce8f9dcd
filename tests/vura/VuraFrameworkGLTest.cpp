// What the framework does to the shipped engraving, through plugMain as a host drives it: the
// motion reveal, the scope that limits the relighting to a keyed figure, and the inertia that
// makes the engraving lag behind a moving body. Every call must leave the host's GL state as it
// was and raise no GL error message.
#include "ExpectedPixels.h"
#include "HostFramebuffer.h"
#include "ImageComparison.h"
#include "ShippedPluginGLTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

using headless::Image;
using headless::Rgba8;
using testsupport::ImageOf;

constexpr uint32_t Width = 64;
constexpr uint32_t Height = 48;

// Smooth and opaque, with lumas from dark to light.
Rgba8 Backdrop(uint32_t x, uint32_t y) {
    return Rgba8{static_cast<uint8_t>(40 + x * 2), static_cast<uint8_t>(60 + y * 2), 120, 255};
}

bool InsideBox(uint32_t x, uint32_t y, int left, int bottom, int side) {
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y);
    return px >= left && px < left + side && py >= bottom && py < bottom + side;
}

// Largest difference between two pixels over the colour channels and alpha.
int Difference(Rgba8 a, Rgba8 b) {
    return std::max(
        {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

class VuraFrameworkGLTest : public testsupport::ShippedPluginGLTest {
protected:
    VuraFrameworkGLTest() : ShippedPluginGLTest(Width, Height) {}

    // One frame of a stream at 60 frames per second.
    Image Frame(headless::PluginSession& session, const Image& picture, int number) {
        return ShippedPluginGLTest::Frame(session, picture, number / 60.0, Rgba8{1, 2, 3, 4});
    }
};

TEST_F(VuraFrameworkGLTest, MotionRevealShowsAStillPictureAsItIs) {
    headless::PluginSession& session = Instance({{"Motion_Mode", 1.0f}});
    const Image picture = ImageOf(Width, Height, Backdrop);
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        // Opaque: the stabilised copy of the picture is the picture, to the byte.
        EXPECT_TRUE(
            testsupport::ImagesMatch(Frame(session, picture, frame), picture, {0, 0.0}, "still"));
    }
}

TEST_F(VuraFrameworkGLTest, MotionRevealEngravesOnlyWhereABoxMoves) {
    headless::PluginSession& session = Instance({{"Motion_Mode", 1.0f}});
    constexpr int Side = 10;
    constexpr int Bottom = 19;
    constexpr int Frames = 8;
    constexpr int Step = 2;
    const auto pictureAt = [](int left) {
        return ImageOf(Width, Height, [left](uint32_t x, uint32_t y) {
            return InsideBox(x, y, left, Bottom, Side) ? Rgba8{250, 250, 250, 255} : Backdrop(x, y);
        });
    };
    Image picture;
    Image frame;
    for (int number = 0; number < Frames; ++number) {
        picture = pictureAt(10 + Step * number);
        frame = Frame(session, picture, number);
    }

    // The box swept over x 10 .. 34; the trail spreads a few pixels beyond it.
    size_t engravedInSweep = 0;
    for (uint32_t y = 0; y < Height; ++y) {
        for (uint32_t x = 0; x < Width; ++x) {
            const int difference = Difference(frame.Pixel(x, y), picture.Pixel(x, y));
            const bool farFromTheSweep = x >= 44 || y + 8 < Bottom || y >= Bottom + Side + 8;
            if (farFromTheSweep)
                EXPECT_EQ(difference, 0) << "x " << x << ", y " << y;
            else if (InsideBox(x, y, 10, Bottom, 10 + Step * Frames) && difference > 24)
                ++engravedInSweep;
        }
    }
    EXPECT_GT(engravedInSweep, size_t{Side * Step * 4});
}

// A bright textured disc on a dark, finely textured backdrop: the luma key at 0.12 takes the disc
// as the figure and leaves the backdrop out.
Image KeyedFigure() {
    return ImageOf(Width, Height, [](uint32_t x, uint32_t y) {
        const double dx = x + 0.5 - 32.0;
        const double dy = y + 0.5 - 24.0;
        if (dx * dx + dy * dy < 12.0 * 12.0) {
            const auto grey = static_cast<uint8_t>(180 + (x * 5 + y * 3) % 40);
            return Rgba8{grey, grey, grey, 255};
        }
        const auto dark = static_cast<uint8_t>((x * 7 + y * 13) % 16);
        return Rgba8{dark, dark, dark, 255};
    });
}

// Pixels where the relit frame differs from the unlit one, inside and outside the disc grown by
// margin pixels.
std::pair<size_t, size_t> RelitInsideAndOutside(const Image& unlit, const Image& relit,
                                                double margin) {
    size_t inside = 0;
    size_t outside = 0;
    for (uint32_t y = 0; y < Height; ++y) {
        for (uint32_t x = 0; x < Width; ++x) {
            if (Difference(unlit.Pixel(x, y), relit.Pixel(x, y)) <= 1)
                continue;
            const double distance = std::hypot(x + 0.5 - 32.0, y + 0.5 - 24.0);
            ++(distance < 12.0 + margin ? inside : outside);
        }
    }
    return {inside, outside};
}

TEST_F(VuraFrameworkGLTest, VolumeRelightsOnlyTheFigureWhenScopedToThePerson) {
    const Image picture = KeyedFigure();
    struct Scope {
        const char* name;
        float scope;
        bool backdropRelit;
    };
    for (const Scope& scope : {Scope{"person", 1.0f, false}, Scope{"full frame", 0.0f, true}}) {
        SCOPED_TRACE(scope.name);
        headless::PluginSession& session =
            Instance({{"Scope", scope.scope}, {"Mask_Source", 1.0f}});
        Image unlit;
        for (int frame = 0; frame < 3; ++frame)
            unlit = Frame(session, picture, frame);
        Set(session, "Volume_3D", 1.0f);
        const Image relit = Frame(session, picture, 3);
        // The small blur of the mask reaches a pixel beyond the figure's outline.
        const auto [inside, outside] = RelitInsideAndOutside(unlit, relit, 2.0);
        EXPECT_GT(inside, 20u);
        if (scope.backdropRelit) {
            EXPECT_GT(outside, 20u);
        } else {
            EXPECT_EQ(outside, 0u);
        }
    }
}

// A host that keeps float pixels sees the output unclamped: the studio light's rim and
// saturation must not lift colour above alpha anywhere, on the figure's edge least of all.
TEST_F(VuraFrameworkGLTest, StudioLightKeepsTheOutputValidPremultipliedInAFloatHost) {
    headless::HostFramebuffer floatTarget =
        headless::HostFramebuffer::Create(Width, Height, GL_RGBA32F);
    headless::PluginSession& session = Instance({{"Scope", 1.0f},
                                                 {"Mask_Source", 1.0f},
                                                 {"Studio_3D", 1.0f},
                                                 {"Volume_3D", 0.25f},
                                                 {"Edge_Smooth", 0.2f}});
    input.Replace(KeyedFigure());
    size_t invalid = 0;
    for (int frame = 0; frame < 4; ++frame) {
        double time = frame / 60.0;
        EXPECT_EQ(session.Call(FF_SET_TIME, &time), FF_SUCCESS);
        EXPECT_EQ(session.ProcessFrame({&input}, floatTarget), FF_SUCCESS);
        const std::vector<float> texels = floatTarget.ReadViewportFloats();
        for (size_t i = 0; i < texels.size(); i += 4) {
            const float alpha = texels[i + 3];
            for (size_t c = 0; c < 3; ++c)
                invalid += texels[i + c] > alpha || texels[i + c] < 0.0f ? 1 : 0;
            invalid += alpha > 1.0f || alpha < 0.0f ? 1 : 0;
        }
    }
    floatTarget.Release();
    EXPECT_EQ(invalid, 0u);
}

TEST_F(VuraFrameworkGLTest, InertiaMovesTheEngravingOnlyWhenTheBodyMoves) {
    headless::PluginSession& still = Instance({{"Inertia", 0.0f}});
    headless::PluginSession& riding = Instance({{"Inertia", 2.0f}});
    const auto discAt = [](double centreX) {
        return ImageOf(Width, Height, [centreX](uint32_t x, uint32_t y) {
            const double dx = x + 0.5 - centreX;
            const double dy = y + 0.5 - 24.0;
            return dx * dx + dy * dy < 10.0 * 10.0 ? Rgba8{240, 240, 240, 255}
                                                   : Rgba8{30, 30, 30, 255};
        });
    };
    size_t lastDifferences = 0;
    for (int frame = 0; frame < 12; ++frame) {
        // Standing for three frames, then moving right by two pixels a frame.
        const Image picture = discAt(20.0 + 2.0 * std::max(0, frame - 3));
        const Image withoutInertia = Frame(still, picture, frame);
        const Image withInertia = Frame(riding, picture, frame);
        size_t differences = 0;
        for (uint32_t y = 0; y < Height; ++y)
            for (uint32_t x = 0; x < Width; ++x)
                differences += Difference(withoutInertia.Pixel(x, y), withInertia.Pixel(x, y)) > 1;
        if (frame < 3) {
            EXPECT_EQ(differences, 0u) << "frame " << frame;
        }
        lastDifferences = differences;
    }
    EXPECT_GT(lastDifferences, 20u);
}

} // namespace
