// Debris on the shipped engraving, through plugMain as a host drives it: a keyed figure (a disc
// with alpha on a transparent backdrop) that moves or stands, and what appears outside it. Every
// call must leave the host's GL state as it was and raise no GL error message.
#include "ExpectedPixels.h"
#include "ImageComparison.h"
#include "ShippedPluginGLTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using headless::Image;
using headless::Rgba8;
using testsupport::ImageOf;

constexpr uint32_t Width = 96;
constexpr uint32_t Height = 54;
constexpr double Radius = 12.0;

// An opaque textured disc at (centreX, 27) on a transparent backdrop.
Image Figure(double centreX) {
    return ImageOf(Width, Height, [centreX](uint32_t x, uint32_t y) {
        const double dx = x + 0.5 - centreX;
        const double dy = y + 0.5 - 27.0;
        if (dx * dx + dy * dy >= Radius * Radius)
            return Rgba8{0, 0, 0, 0};
        const auto grey = static_cast<uint8_t>(120 + (x * 11 + y * 7) % 100);
        return Rgba8{grey, grey, grey, 255};
    });
}

// Pixels the plugin drew where the figure is not: farther than margin from the disc.
size_t DrawnOutside(const Image& frame, double centreX, double margin) {
    size_t drawn = 0;
    for (uint32_t y = 0; y < Height; ++y)
        for (uint32_t x = 0; x < Width; ++x)
            if (std::hypot(x + 0.5 - centreX, y + 0.5 - 27.0) > Radius + margin &&
                frame.Pixel(x, y).a > 8)
                ++drawn;
    return drawn;
}

class VuraDebrisGLTest : public testsupport::ShippedPluginGLTest {
protected:
    VuraDebrisGLTest() : ShippedPluginGLTest(Width, Height) {}

    // The figure is the person.
    headless::PluginSession& Instance(const testsupport::ParameterSettings& settings) {
        testsupport::ParameterSettings figure{{"Scope", 1.0f}};
        figure.insert(figure.end(), settings.begin(), settings.end());
        return ShippedPluginGLTest::Instance(figure);
    }

    // One frame of a stream at 30 frames per second.
    Image Frame(headless::PluginSession& session, const Image& picture, int number) {
        return ShippedPluginGLTest::Frame(session, picture, number / 30.0, Rgba8{0, 0, 0, 0});
    }

    // The figure standing for three frames, then moving right by step pixels a frame; the
    // largest count of pixels drawn outside it over the frames.
    size_t MostDrawnOutside(headless::PluginSession& session, double step, int frames) {
        size_t most = 0;
        for (int number = 0; number < frames; ++number) {
            const double centreX = 20.0 + step * std::max(0, number - 3);
            most =
                std::max(most, DrawnOutside(Frame(session, Figure(centreX), number), centreX, 2.0));
        }
        return most;
    }
};

TEST_F(VuraDebrisGLTest, NoMaterialOrNoAmountDrawsTheEffectAlone) {
    headless::PluginSession& plain = Instance({{"Material", 0.0f}, {"Debris", 1.0f}});
    headless::PluginSession& none = Instance({{"Material", 2.0f}, {"Debris", 0.001f}});
    headless::PluginSession& fresh = Instance({{"Material", 2.0f}, {"Debris", 1.0f}});
    for (int number = 0; number < 6; ++number) {
        SCOPED_TRACE(number);
        const Image picture = Figure(20.0 + 6.0 * number);
        const Image alone = Frame(plain, picture, number);
        EXPECT_TRUE(testsupport::ImagesMatch(Frame(none, picture, number), alone, {0, 0.0},
                                             "debris 0.001"));
        // The first frame of debris has every piece dead: only the effect, brought to the host
        // by the debris pass.
        if (number == 0) {
            EXPECT_TRUE(testsupport::ImagesMatch(Frame(fresh, picture, number), alone, {0, 0.0},
                                                 "every piece dead"));
        }
    }
}

TEST_F(VuraDebrisGLTest, AFastFigureThrowsPiecesAndAStillOneNone) {
    struct Case {
        const char* name;
        float material;
        double step;
        bool expectPieces;
    };
    const std::vector<Case> cases = {
        {"fragment from a fast figure", 2.0f, 5.0, true},
        {"sparks from a fast figure", 11.0f, 5.0, true},
        {"fragment from a still figure", 2.0f, 0.0, false},
        // Drops hang from still lower edges only where the motion field sees change; the
        // engraving keeps a motion field, so a figure that stands throws nothing at all.
        {"water from a still figure", 5.0f, 0.0, false},
        // Light ignores the body and falls through the floor, but is born like the others.
        {"light from a fast figure", 10.0f, 5.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        headless::PluginSession& session =
            Instance({{"Material", c.material}, {"Debris", 1.0f}, {"Inertia", 0.0f}});
        const size_t outside = MostDrawnOutside(session, c.step, 14);
        if (c.expectPieces) {
            EXPECT_GT(outside, 10u);
        } else {
            EXPECT_EQ(outside, 0u);
        }
    }
}

TEST_F(VuraDebrisGLTest, PiecesInFlightSurviveAChangeOfRenderSizeButNotAReleaseOfGL) {
    headless::PluginSession& session = Instance({{"Material", 3.0f}, {"Debris", 1.0f}});
    ASSERT_GT(MostDrawnOutside(session, 6.0, 10), 10u);
    const double stopAt = 20.0 + 6.0 * 6;

    // Standing still from now on: whatever is drawn outside was born before.
    Set(session, "Render_Scale", 3.0f);
    EXPECT_GT(DrawnOutside(Frame(session, Figure(stopAt), 10), stopAt, 2.0), 0u);

    EXPECT_EQ(session.Call(FF_DEINSTANTIATE_GL), FF_SUCCESS);
    sessions.pop_back();
    headless::PluginSession& again = Instance({{"Material", 3.0f}, {"Debris", 1.0f}});
    EXPECT_EQ(DrawnOutside(Frame(again, Figure(stopAt), 11), stopAt, 2.0), 0u);
}

} // namespace
