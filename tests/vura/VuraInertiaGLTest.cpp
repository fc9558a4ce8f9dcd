// The engraving riding a keyed figure that slides across the picture: with inertia the lines must
// stay lines, moving with the body as one piece, at every speed from a slow drift to a fast swing.
#include "KeyedFigure.h"
#include "LineCoherence.h"
#include "ShippedPluginGLTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>

namespace {

using headless::Image;
using headless::Rgba8;

constexpr uint32_t Width = 640;
constexpr uint32_t Height = 360;

struct Slide {
    const char* texture;
    double detail; // pixels across a feature of the figure's texture
    double pixelsPerFrame;
};

std::ostream& operator<<(std::ostream& out, const Slide& slide) {
    return out << slide.texture << " texture at " << slide.pixelsPerFrame << " px a frame";
}

class VuraInertiaGLTest : public testsupport::ShippedPluginGLTest,
                          public ::testing::WithParamInterface<Slide> {
protected:
    VuraInertiaGLTest() : ShippedPluginGLTest(Width, Height) {}
};

// Still for three frames, sliding right for fourteen, then standing while the spring settles.
TEST_P(VuraInertiaGLTest, LinesStayLinesWhileTheFigureSlidesAndStops) {
    const Slide slide = GetParam();
    constexpr std::array<float, 3> Inertias = {0.0f, 1.0f, 2.0f};
    std::array<headless::PluginSession*, 3> sessions{};
    for (size_t i = 0; i < Inertias.size(); ++i)
        sessions[i] = &Instance({{"Inertia", Inertias[i]}, {"Scope", 1.0f}});

    constexpr int StillFrames = 3;
    constexpr int MovingFrames = 14;
    constexpr int StoppedFrames = 10;
    for (int frame = 0; frame < StillFrames + MovingFrames + StoppedFrames; ++frame) {
        const int moved = std::clamp(frame - StillFrames + 1, 0, MovingFrames);
        const Image picture = headless::MakeKeyedFigure(
            Width, Height, Width * 0.25 + slide.pixelsPerFrame * moved, slide.detail);
        std::array<Image, 3> outputs;
        for (size_t i = 0; i < Inertias.size(); ++i)
            outputs[i] = Frame(*sessions[i], picture, frame / 60.0, Rgba8{0, 0, 0, 0});

        for (size_t i = 1; i < Inertias.size(); ++i) {
            // Near opaque: the mask's edge smoothing softens the figure's alpha while it moves.
            const auto opaqueInBoth = [&](uint32_t x, uint32_t y) {
                return outputs[0].Pixel(x, y).a >= 250 && outputs[i].Pixel(x, y).a >= 250;
            };
            const double without = testsupport::LineCoherence(outputs[0], opaqueInBoth);
            const double with = testsupport::LineCoherence(outputs[i], opaqueInBoth);
            ASSERT_GT(without, 0.3) << "frame " << frame;
            EXPECT_GE(with, 0.9 * without)
                << "Inertia " << Inertias[i] << ", frame " << frame << " (" << moved << " moved)";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Slides, VuraInertiaGLTest,
                         ::testing::Values(Slide{"fine", 2.0, 1.0}, Slide{"fine", 2.0, 3.0},
                                           Slide{"fine", 2.0, 8.0}, Slide{"fine", 2.0, 16.0},
                                           Slide{"coarse", 12.0, 1.0}, Slide{"coarse", 12.0, 3.0},
                                           Slide{"coarse", 12.0, 8.0},
                                           Slide{"coarse", 12.0, 16.0}));

} // namespace
