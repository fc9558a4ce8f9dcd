// The brand kit end to end through plugMain: a test effect binds text lines and a logo through
// the brand hooks, draws a text line itself, and the wrapper places the logo on the screen.
#include "FrameworkTestPlugins.h"
#include "ServiceProbeGLTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <vector>

namespace frameworktest {
namespace {

using headless::Image;
using headless::Rgba8;

constexpr uint32_t Width = 192;
constexpr uint32_t Height = 108;
constexpr Rgba8 Grey{128, 128, 128, 255};
constexpr Rgba8 White{255, 255, 255, 255};

// Pixel columns and rows, inclusive.
struct Box {
    int left = 0;
    int bottom = 0;
    int right = -1;
    int top = -1;

    bool Empty() const { return right < left; }
};

std::ostream& operator<<(std::ostream& stream, const Box& box) {
    return stream << "x " << box.left << ".." << box.right << ", y " << box.bottom << ".."
                  << box.top;
}

// The pixels whose centres lie in a rectangle of aspect space (a unit is the frame height).
Box PixelsOf(double left, double bottom, double right, double top) {
    const auto first = [](double edge) {
        return static_cast<int>(std::ceil(edge * Height - 0.5));
    };
    const auto last = [](double edge) {
        return static_cast<int>(std::floor(edge * Height - 0.5));
    };
    return Box{first(left), first(bottom), last(right), last(top)};
}

// The smallest box holding every pixel for which keep(pixel) holds.
template <typename Keep> Box BoxWhere(const Image& frame, Keep keep) {
    Box box{static_cast<int>(Width), static_cast<int>(Height), -1, -1};
    for (uint32_t y = 0; y < Height; ++y)
        for (uint32_t x = 0; x < Width; ++x)
            if (keep(frame.Pixel(x, y))) {
                box.left = std::min(box.left, static_cast<int>(x));
                box.right = std::max(box.right, static_cast<int>(x));
                box.bottom = std::min(box.bottom, static_cast<int>(y));
                box.top = std::max(box.top, static_cast<int>(y));
            }
    return box;
}

Box ChangedPixels(const Image& frame) {
    return BoxWhere(frame, [](Rgba8 pixel) { return pixel != Grey; });
}

// Edges may move by a pixel where a box edge passes close to a pixel centre.
void ExpectBoxNear(const Box& actual, const Box& expected) {
    EXPECT_NEAR(actual.left, expected.left, 1) << actual;
    EXPECT_NEAR(actual.right, expected.right, 1) << actual;
    EXPECT_NEAR(actual.bottom, expected.bottom, 1) << actual;
    EXPECT_NEAR(actual.top, expected.top, 1) << actual;
}

class BrandKitGLTest : public ServiceProbeGLTest {
protected:
    void SetUp() override {
        ServiceProbeGLTest::SetUp();
        Open(BrandProbeName);
        Host(Width, Height);
    }

    Image Draw(const std::vector<std::pair<std::string, float>>& settings) {
        headless::PluginSession& session = Instance();
        // The framework's own passes leave a grey picture unchanged.
        Set(session, "Inertia", 0.0f);
        for (const auto& [name, value] : settings)
            Set(session, name, value);
        return Frame(session, Grey, 0.0);
    }
};

TEST_F(BrandKitGLTest, WithoutAScreenLogoThePictureIsUnchanged) {
    struct Case {
        const char* name;
        float logo;
        float placement;
    };
    for (const Case& c : {Case{"no logo loaded", 0.0f, 2.0f}, Case{"no placement", 1.0f, 0.0f},
                          Case{"placed with the text", 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.name);
        const Image frame = Draw({{"Logo", c.logo}, {"Placement", c.placement}});
        EXPECT_TRUE(ChangedPixels(frame).Empty()) << ChangedPixels(frame);
    }
}

TEST_F(BrandKitGLTest, EachPlacementPutsTheLogoInItsPlace) {
    // A logo twice as wide as high at size 1: 0.16 high, 0.045 from the edges.
    const double aspect = static_cast<double>(Width) / Height;
    const double h = 0.16;
    const double w = 2.0 * h;
    const double m = 0.045;
    struct Case {
        const char* name;
        float placement;
        double left;
        double bottom;
    };
    const std::vector<Case> cases = {
        {"top left", 2.0f, m, 1.0 - m - h},
        {"top right", 3.0f, aspect - m - w, 1.0 - m - h},
        {"bottom left", 4.0f, m, m},
        {"bottom right", 5.0f, aspect - m - w, m},
        {"centred", 6.0f, (aspect - w) / 2.0, (1.0 - h) / 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image frame = Draw({{"Placement", c.placement}, {"Aspect", 2.0f}});
        const Box box = ChangedPixels(frame);
        ExpectBoxNear(box, PixelsOf(c.left, c.bottom, c.left + w, c.bottom + h));
        if (box.Empty())
            continue;
        // Upright: the logo's red top half above its blue bottom half.
        const Rgba8 top = frame.Pixel((box.left + box.right) / 2, box.top);
        const Rgba8 bottom = frame.Pixel((box.left + box.right) / 2, box.bottom);
        EXPECT_GT(top.r, 200) << top;
        EXPECT_LT(top.b, 50) << top;
        EXPECT_GT(bottom.b, 200) << bottom;
        EXPECT_LT(bottom.r, 50) << bottom;
    }
}

TEST_F(BrandKitGLTest, AVeryWideLogoSpans92PercentOfTheWidth) {
    const Image frame = Draw({{"Placement", 6.0f}, {"Aspect", 20.0f}});
    const Box box = ChangedPixels(frame);
    // 0.92 x 192 = 176.64 pixels, centred.
    EXPECT_EQ(box.right - box.left + 1, 176) << box;
    EXPECT_NEAR(box.left + box.right, static_cast<int>(Width) - 1, 1) << box;
    // Its height shrank with it: 176.64 / 20 pixels.
    EXPECT_NEAR(box.top - box.bottom + 1, 9, 1) << box;
}

TEST_F(BrandKitGLTest, LogoIsLaidOverThePictureByItsOpacity) {
    const Image frame = Draw({{"Placement", 4.0f}, {"Opacity", 0.5f}});
    const Box box = ChangedPixels(frame);
    ASSERT_FALSE(box.Empty());
    // Half of the blue bottom over the grey: (0, 0, 0.5, 0.5) + grey x 0.5.
    const Rgba8 pixel = frame.Pixel((box.left + box.right) / 2, box.bottom);
    EXPECT_NEAR(pixel.r, 64, 2) << pixel;
    EXPECT_NEAR(pixel.g, 64, 2) << pixel;
    EXPECT_NEAR(pixel.b, 192, 2) << pixel;
    EXPECT_EQ(pixel.a, 255);
}

TEST_F(BrandKitGLTest, TextLinesInUseAreDrawnAtTheirWidthAndNoOthers) {
    struct Case {
        const char* name;
        float lines;
        float line;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"first line", 2.0f, 0.0f, true},
        {"second line", 2.0f, 1.0f, true},
        // The texture holds a third line, but only two are in use.
        {"line number brandLines", 2.0f, 2.0f, false},
        {"third line in use", 3.0f, 2.0f, true},
        {"past the texture", 16.0f, 5.0f, false},
        {"negative", 3.0f, -1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image frame = Draw({{"Logo", 0.0f}, {"Lines", c.lines}, {"Text_Line", c.line}});
        const Box ink = BoxWhere(frame, [](Rgba8 pixel) { return pixel == White; });
        const Box changed = ChangedPixels(frame);
        if (!c.drawn) {
            EXPECT_TRUE(changed.Empty()) << changed;
            continue;
        }
        const double left = BrandTextLeft;
        const double bottom = BrandTextBottom;
        const double right = left + BrandLineWidths[static_cast<int>(c.line)] * BrandTextHeight;
        ExpectBoxNear(ink, PixelsOf(left, bottom, right, bottom + BrandTextHeight));
        // Nothing but the line's own box is touched.
        ExpectBoxNear(changed, ink);
    }
}

} // namespace
} // namespace frameworktest
