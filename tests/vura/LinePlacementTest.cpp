// The misplaced-line measure on pictures of known stripes: lines of the effect's period and
// direction, shifted or gently bent, are placed; stretched or turned ones are misplaced, however
// clean their stripes are.
#include "LinePlacement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using headless::Image;
using headless::Rgba8;

constexpr uint32_t Width = 640;
constexpr uint32_t Height = 360;
// About 5 pixels a line.
constexpr double Lines = 70.0;

struct Stripes {
    const char* what;
    double stretch = 1.0;
    double turnDegrees = 0.0;
    // Periods the phase swings by along the line, over 200 pixels.
    double bend = 0.0;
    double shift = 0.0;
    bool misplaced = false;
};

Image Draw(const Stripes& stripes, double angleDegrees) {
    Image picture(Width, Height);
    const double frequency = Lines / Height / stripes.stretch;
    const double angle = (angleDegrees + stripes.turnDegrees) * M_PI / 180.0;
    for (uint32_t y = 0; y < Height; ++y)
        for (uint32_t x = 0; x < Width; ++x) {
            const double along = -std::sin(angle) * x + std::cos(angle) * y;
            const double phase = frequency * (std::cos(angle) * x + std::sin(angle) * y) +
                                 stripes.bend * std::sin(along * 2.0 * M_PI / 200.0) +
                                 stripes.shift;
            const auto grey =
                static_cast<uint8_t>(std::lround(127.5 + 127.5 * std::cos(2.0 * M_PI * phase)));
            picture.SetPixel(x, y, Rgba8{grey, grey, grey, 255});
        }
    return picture;
}

TEST(LinePlacementTest, StretchedOrTurnedStripesAreMisplacedShiftedOrBentOnesNot) {
    const Stripes cases[] = {
        {"the lines themselves"},
        {"shifted by a third of a period", 1.0, 0.0, 0.0, 0.33},
        {"bent by a tenth of a period", 1.0, 0.0, 0.1},
        {"bent by half a period", 1.0, 0.0, 0.5},
        {"turned by 10 degrees", 1.0, 10.0},
        {"stretched by 1.2", 1.2},
        {"stretched by 1.7", 1.7, 0.0, 0.0, 0.0, true},
        {"stretched by 3", 3.0, 0.0, 0.0, 0.0, true},
        {"squeezed to 0.6", 0.6, 0.0, 0.0, 0.0, true},
        {"turned by 15 degrees", 1.0, 15.0, 0.0, 0.0, true},
        {"turned by 30 degrees", 1.0, -30.0, 0.0, 0.0, true},
    };
    const auto everywhere = [](uint32_t, uint32_t) {
        return true;
    };
    for (const double angle : {0.0, 20.0, 90.0}) {
        for (const Stripes& stripes : cases) {
            SCOPED_TRACE(std::string(stripes.what) + " at " + std::to_string(angle) + " degrees");
            const testsupport::LinePlacement placement =
                testsupport::MeasureLinePlacement(Draw(stripes, angle), Lines, angle, everywhere);
            // 39 x 21 blocks of 32 pixels, 16 apart.
            EXPECT_EQ(placement.blocks, 819u);
            EXPECT_DOUBLE_EQ(placement.MisplacedFraction(), stripes.misplaced ? 1.0 : 0.0);
        }
    }
}

TEST(LinePlacementTest, FlatOrExcludedBlocksAreNotJudged) {
    const Image grey(Width, Height, Rgba8{128, 128, 128, 255});
    const auto everywhere = [](uint32_t, uint32_t) {
        return true;
    };
    EXPECT_EQ(testsupport::MeasureLinePlacement(grey, Lines, 20.0, everywhere).blocks, 0u);
    // Only the blocks wholly left of x = 100: five columns of them.
    const Image lines = Draw(Stripes{"the lines"}, 20.0);
    const auto left = [](uint32_t x, uint32_t) {
        return x < 100;
    };
    EXPECT_EQ(testsupport::MeasureLinePlacement(lines, Lines, 20.0, left).blocks, 5u * 21u);
}

} // namespace
