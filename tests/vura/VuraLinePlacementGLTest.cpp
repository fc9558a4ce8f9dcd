// The engraving riding a moving body keeps its lines' period and direction: in every frame the
// share of misplaced blocks (stretched, squeezed or turned stripes) with Inertia 1 and 2 stays
// within two points of that without inertia, on keyed figures that slide and stop and on
// hand-held footage at the plugin's defaults.
#include "ChildProcess.h"
#include "ImageFile.h"
#include "KeyedFigure.h"
#include "LinePlacement.h"
#include "ScratchFolder.h"
#include "ShippedPluginGLTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using headless::Image;
using headless::Rgba8;

constexpr uint32_t Width = 640;
constexpr uint32_t Height = 360;
constexpr std::array<float, 3> Inertias = {0.0f, 1.0f, 2.0f};
// Percentage points of misplaced blocks that inertia may add in a frame.
constexpr double Allowance = 0.02;

// The frames of one stream through three instances that differ only in Inertia: the worst excess
// of misplaced blocks over Inertia 0 in any frame, per inertia, and where it was.
class LinePlacementRecord {
public:
    LinePlacementRecord(double lines, double angle) : lines(lines), angle(angle) {}

    void Add(int frame, const std::array<Image, 3>& outputs) {
        const auto opaque = [&](uint32_t x, uint32_t y) {
            return std::all_of(outputs.begin(), outputs.end(),
                               [x, y](const Image& output) { return output.Pixel(x, y).a >= 250; });
        };
        const double without =
            testsupport::MeasureLinePlacement(outputs[0], lines, angle, opaque).MisplacedFraction();
        for (size_t i = 1; i < outputs.size(); ++i) {
            const double with = testsupport::MeasureLinePlacement(outputs[i], lines, angle, opaque)
                                    .MisplacedFraction();
            if (with - without > worst[i]) {
                worst[i] = with - without;
                worstFrame[i] = frame;
            }
        }
    }

    void Expect() const {
        for (size_t i = 1; i < Inertias.size(); ++i) {
            EXPECT_LE(worst[i], Allowance)
                << "Inertia " << Inertias[i] << ": " << worst[i] * 100.0
                << " points more misplaced blocks than without, in frame " << worstFrame[i];
        }
    }

private:
    double lines;
    double angle;
    std::array<double, 3> worst{};
    std::array<int, 3> worstFrame{};
};

class VuraLinePlacementGLTest : public testsupport::ShippedPluginGLTest {
protected:
    VuraLinePlacementGLTest() : ShippedPluginGLTest(Width, Height) {}

    std::array<headless::PluginSession*, 3>
    Sessions(const testsupport::ParameterSettings& settings) {
        std::array<headless::PluginSession*, 3> made{};
        for (size_t i = 0; i < Inertias.size(); ++i) {
            testsupport::ParameterSettings withInertia = settings;
            withInertia.emplace_back("Inertia", Inertias[i]);
            made[i] = &Instance(withInertia);
        }
        return made;
    }

    std::array<Image, 3> Frames(const std::array<headless::PluginSession*, 3>& made,
                                const Image& picture, double time) {
        std::array<Image, 3> outputs;
        for (size_t i = 0; i < made.size(); ++i)
            outputs[i] = Frame(*made[i], picture, time, Rgba8{0, 0, 0, 0});
        return outputs;
    }
};

struct Slide {
    double pixelsPerFrame;
};

std::ostream& operator<<(std::ostream& out, const Slide& slide) {
    return out << slide.pixelsPerFrame << " px a frame";
}

class SlidingFigureGLTest : public VuraLinePlacementGLTest,
                            public ::testing::WithParamInterface<Slide> {};

// Still for three frames, sliding right for fourteen, then standing for thirty while the spring
// settles, with lines of about five pixels over a finely textured figure.
TEST_P(SlidingFigureGLTest, LinesKeepTheirPeriodAndDirectionWhileItSlidesAndStops) {
    constexpr double Lines = 70.0;
    constexpr double Angle = 20.0;
    const auto made = Sessions({{"Scope", 1.0f}, {"Lines", float(Lines)}, {"Angle", float(Angle)}});
    constexpr int StillFrames = 3;
    constexpr int MovingFrames = 14;
    constexpr int StoppedFrames = 30;
    LinePlacementRecord record(Lines, Angle);
    for (int frame = 0; frame < StillFrames + MovingFrames + StoppedFrames; ++frame) {
        const int moved = std::clamp(frame - StillFrames + 1, 0, MovingFrames);
        const Image picture = headless::MakeKeyedFigure(
            Width, Height, Width * 0.25 + GetParam().pixelsPerFrame * moved, 2.0);
        record.Add(frame, Frames(made, picture, frame / 60.0));
    }
    record.Expect();
}

INSTANTIATE_TEST_SUITE_P(Slides, SlidingFigureGLTest,
                         ::testing::Values(Slide{3.0}, Slide{8.0}, Slide{16.0}),
                         [](const ::testing::TestParamInfo<Slide>& info) {
                             return std::to_string(int(info.param.pixelsPerFrame)) + "PixelsAFrame";
                         });

// The hand-held clip of the repository at its own size and frame rate, at the defaults.
TEST_F(VuraLinePlacementGLTest, HandHeldFootageKeepsItsLinesAtTheDefaults) {
    const testsupport::ScratchFolder frames;
    const std::string clip = KORVO_SOURCE_DIR "/media/cockatoo-640x360.mp4";
    const toolsupport::ChildRun decoded =
        toolsupport::RunChild({"ffmpeg", "-v", "error", "-i", clip, (frames / "%04d.png").string()},
                              toolsupport::ChildProcess::Output::Pipe);
    ASSERT_EQ(decoded.exitStatus, 0) << decoded.errors;
    const auto made = Sessions({});
    LinePlacementRecord record(140.0, 20.0);
    constexpr double FramesPerSecond = 20.0;
    for (int frame = 0;; ++frame) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.png", frame + 1);
        if (!std::filesystem::exists(frames / name))
            break;
        const Image picture = headless::ReadPng(frames / name);
        ASSERT_EQ(picture.Width(), Width);
        record.Add(frame, Frames(made, picture, frame / FramesPerSecond));
    }
    record.Expect();
}

} // namespace
