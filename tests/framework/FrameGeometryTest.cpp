// Sizes of a frame: the fields' height, the render scale and size of the effect pass, and when
// the inertia low-pass moves into its own pass.
#include "frame/FrameGeometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

namespace {

// Checks three frame size calculations against tables of worked cases, without a GL context. Each
// table has a case struct, a parameterised fixture and one test body, so a new case is one more
// row. The render scale test feeds the scale it gets back into the size calculation, so its rows
// cover the two steps as a chain. Rows sit on both sides of the limits, where a changed comparison
// or rounding would show first.
struct FieldCase {
    const char* name;
    uint32_t viewportWidth;
    uint32_t viewportHeight;
    int fieldHeight;
};

// GoogleTest prints a case through this operator when a test fails. It has to stay in the
// namespace of the struct to be found by argument-dependent lookup; without it the report would
// show raw bytes.
std::ostream& operator<<(std::ostream& out, const FieldCase& c) {
    return out << c.name;
}

class FieldHeightTest : public ::testing::TestWithParam<FieldCase> {};

// The height is 480 x height / width, rounded and then held to 16 to 4096. For 1920 x 1080 that is
// 480 x 1080 / 1920 = 270.
TEST_P(FieldHeightTest, KeepsThePicturesAspectAt480Wide) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(fx::FieldHeight(c.viewportWidth, c.viewportHeight), c.fieldHeight);
}

INSTANTIATE_TEST_SUITE_P(Viewports, FieldHeightTest,
                         ::testing::Values(FieldCase{"Landscape", 1920, 1080, 270},
                                           // 853.33
                                           FieldCase{"Portrait", 1080, 1920, 853},
                                           // 12, raised to the least height
                                           FieldCase{"Letterbox", 4000, 100, 16},
                                           // 17.5 goes up
                                           FieldCase{"HalfRoundsAwayFromZero", 960, 35, 18},
                                           // A host that has not given a size yet: taken as 1 x 1.
                                           FieldCase{"NoViewportYet", 0, 0, 480},
                                           // 30720 could not be made: held to the tallest.
                                           FieldCase{"ThinColumn", 1, 64, 4096},
                                           // 4096 exactly, 8.53 : 1.
                                           FieldCase{"TallestKept", 1080, 9216, 4096}),
                         [](const ::testing::TestParamInfo<FieldCase>& info) {
                             // The name becomes the last part of the test's name, so it must be
                             // unique within the suite and hold only letters, digits and
                             // underscores.
                             return std::string(info.param.name);
                         });

struct ScaleCase {
    const char* name;
    fx::RenderScaleChoice choice;
    int viewportWidth;
    int viewportHeight;
    float scale;
    int renderWidth;
    int renderHeight;
};

std::ostream& operator<<(std::ostream& out, const ScaleCase& c) {
    return out << c.name;
}

class RenderScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RenderScaleTest, ScaleAndRenderSizeOfTheViewport) {
    const ScaleCase& c = GetParam();
    const float scale = fx::RenderScale(c.choice, c.viewportWidth, c.viewportHeight);
    // The expected scales are written to six decimals, so the tolerance has to cover their own
    // rounding.
    EXPECT_NEAR(scale, c.scale, 1e-6);
    // Uses the computed scale, not the expected one: 4096 x 0.919901 = 3768.
    const fx::Size size = fx::RenderSize(c.viewportWidth, c.viewportHeight, scale);
    EXPECT_EQ(size.width, c.renderWidth);
    EXPECT_EQ(size.height, c.renderHeight);
}

using Choice = fx::RenderScaleChoice;

// Auto takes the square root of 8294400 / pixels and keeps full size unless that falls below 0.92.
// 4096 x 2392 is 9797632 pixels, just under the limit of about 9799622; one more line makes
// 9801728 and the scale drops straight to 0.9199. An empty viewport has scale 1, and its 16 x 16
// comes from the least side alone.
INSTANTIATE_TEST_SUITE_P(
    Choices, RenderScaleTest,
    ::testing::Values(
        ScaleCase{"FullOfUltraHD", Choice::Full, 3840, 2160, 1.0f, 3840, 2160},
        ScaleCase{"HalfOfFullHD", Choice::Half, 1920, 1080, 0.5f, 960, 540},
        // 1024.5 goes up.
        ScaleCase{"ThreeQuartersRoundsHalvesUp", Choice::ThreeQuarters, 1366, 768, 0.75f, 1025,
                  576},
        ScaleCase{"NeverBelowSixteenTexels", Choice::Half, 20, 10, 0.5f, 16, 16},
        // Auto keeps full size up to 8294400 / 0.92^2 pixels, about 9.8 million...
        ScaleCase{"AutoKeepsUltraHDWhole", Choice::Auto, 3840, 2160, 1.0f, 3840, 2160},
        ScaleCase{"AutoJustBelowItsLimit", Choice::Auto, 4096, 2392, 1.0f, 4096, 2392},
        // ...and renders about 8294400 pixels above that.
        ScaleCase{"AutoJustAboveItsLimit", Choice::Auto, 4096, 2393, 0.919901f, 3768, 2201},
        ScaleCase{"AutoOf4096x2400", Choice::Auto, 4096, 2400, 0.918559f, 3762, 2205},
        ScaleCase{"AutoHalvesEightK", Choice::Auto, 7680, 4320, 0.5f, 3840, 2160},
        ScaleCase{"EmptyViewportIsWhole", Choice::Auto, 0, 0, 1.0f, 16, 16}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

} // namespace
