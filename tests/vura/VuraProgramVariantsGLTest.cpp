// The effect pass, the mask pass and the debris draw drawn by their program variants against the
// full programs. Two copies of the shipped plugin are loaded, one with FX_PROGRAM_VARIANTS=off and
// one with =log, both following the host's clock; an instance of each gets the same settings and
// the same frames of a sliding keyed figure at the same host times. Once the logging copy says it
// draws with its variants, their pictures must agree to one 8-bit step.
#include "ExpectedPixels.h"
#include "GLTest.h"
#include "HostFramebuffer.h"
#include "ImageComparison.h"
#include "InputTexture.h"
#include "PluginLibrary.h"
#include "PluginSession.h"
#include "ScratchFolder.h"
#include "ShippedPluginGLTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using headless::Image;
using headless::Rgba8;

constexpr uint32_t Width = 96;
constexpr uint32_t Height = 54;

// An opaque textured disc at (centreX, 27) on a transparent backdrop, light enough for the luma
// key too.
Image Figure(double centreX) {
    return testsupport::ImageOf(Width, Height, [centreX](uint32_t x, uint32_t y) {
        const double dx = x + 0.5 - centreX;
        const double dy = y + 0.5 - 27.0;
        if (dx * dx + dy * dy >= 14.0 * 14.0)
            return Rgba8{0, 0, 0, 0};
        const auto grey = static_cast<uint8_t>(120 + (x * 11 + y * 7) % 100);
        return Rgba8{grey, grey, grey, 255};
    });
}

// Slides right by 5 pixels a frame and back, so the body moves and pieces fly.
double CentreAt(int frame) {
    const int phase = frame % 24;
    return 20.0 + 5.0 * (phase < 12 ? phase : 24 - phase);
}

// Pixels drawn farther than two pixels from the figure: pieces in flight.
size_t DrawnOutside(const Image& frame, double centreX) {
    size_t drawn = 0;
    for (uint32_t y = 0; y < Height; ++y)
        for (uint32_t x = 0; x < Width; ++x)
            if (std::hypot(x + 0.5 - centreX, y + 0.5 - 27.0) > 16.0 && frame.Pixel(x, y).a > 8)
                ++drawn;
    return drawn;
}

struct VariantCase {
    const char* name;
    std::vector<std::pair<std::string, float>> settings;
    // What the log names the effect's variant.
    const char* variant;
    // The debris draw's variant, for the materials.
    int debrisShape = -1;
    // The variant reads the mask field: with nothing reading it the mask pass does not run.
    bool readsMask = true;
};

const std::vector<VariantCase> VariantCases = {
    {"Defaults", {}, "inertia as set, studio off, reveal off, volume off"},
    {"InertiaOff",
     {{"Inertia", 0.0f}},
     "inertia off, studio off, reveal off, volume off",
     -1,
     false},
    {"Studio", {{"Studio_3D", 0.5f}}, "inertia as set, studio on, reveal off, volume off"},
    {"Volume", {{"Volume_3D", 0.5f}}, "inertia as set, studio off, reveal off, volume on"},
    {"Reveal", {{"Motion_Mode", 1.0f}}, "inertia as set, studio off, reveal as set, volume off"},
    {"RevealWithoutAmount",
     {{"Motion_Mode", 1.0f}, {"Motion", 0.0f}},
     "inertia as set, studio off, reveal off, volume off"},
    // With the reveal too nothing is left to pin: that is the full program.
    {"EverythingButTheReveal",
     {{"Inertia", 2.0f}, {"Studio_3D", 0.5f}, {"Volume_3D", 0.5f}},
     "inertia as set, studio on, reveal off, volume on"},
    {"FullFrame", {{"Scope", 0.0f}}, "inertia as set, studio off, reveal off, volume off"},
    {"PersonFromAlpha",
     {{"Scope", 1.0f}, {"Mask_Source", 0.0f}},
     "inertia as set, studio off, reveal off, volume off"},
    {"PersonFromLumaKey",
     {{"Scope", 1.0f}, {"Mask_Source", 1.0f}, {"Studio_3D", 0.5f}},
     "inertia as set, studio on, reveal off, volume off"},
    {"HalfRenderScale",
     {{"Render_Scale", 3.0f}, {"Volume_3D", 0.5f}},
     "inertia as set, studio off, reveal off, volume on"},
};

// Every material with pieces in flight; the Material option's index and the shape its pieces
// are drawn with.
const std::vector<VariantCase> MaterialCases = [] {
    const std::pair<const char*, int> materials[] = {
        {"Fragment", 0}, {"Solid", 1}, {"LeafPaper", 2}, {"Water", 3},    {"Viscous", 3},
        {"GasFire", 4},  {"Light", 5}, {"Sparks", 6},    {"SandDust", 7}, {"Digital", 8}};
    std::vector<VariantCase> cases;
    float index = 2.0f;
    for (const auto& [name, shape] : materials) {
        cases.push_back({name,
                         {{"Material", index}, {"Debris", 1.0f}, {"Scope", 1.0f}},
                         "inertia as set, studio off, reveal off, volume off",
                         shape});
        index += 1.0f;
    }
    return cases;
}();

class VuraProgramVariantsGLTest : public testsupport::FullAndVariantCopiesGLTest {
protected:
    VuraProgramVariantsGLTest() : FullAndVariantCopiesGLTest(Width, Height) {}

    headless::PluginSession Instance(const headless::PluginLibrary& library, const VariantCase& c) {
        return testsupport::InstanceWith(library, framebuffer.Viewport(), c.settings);
    }

    Image Frame(headless::PluginSession& session, int number) {
        return FullAndVariantCopiesGLTest::Frame(session, Figure(CentreAt(number)), number / 30.0);
    }

    // Each case through both copies, which compile their programs once and share them among the
    // cases' instances.
    void ExpectVariantsDrawWhatTheFullProgramDraws(const std::vector<VariantCase>& cases) {
        for (const VariantCase& c : cases) {
            SCOPED_TRACE(c.name);
            ExpectVariantDrawsWhatTheFullProgramDraws(c);
        }
    }

    void ExpectVariantDrawsWhatTheFullProgramDraws(const VariantCase& c) {
        headless::PluginSession fullSession = Instance(*full, c);
        headless::PluginSession variantSession = Instance(*logging, c);
        int number = 0;
        ::testing::internal::CaptureStderr();
        Frame(fullSession, number);
        Frame(variantSession, number++);
        // The settings have now stood for the time a variant waits for; it is built in the next
        // frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        for (const int last = number + 4; number < last; ++number) {
            Frame(fullSession, number);
            Frame(variantSession, number);
        }
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(std::string("program variant: ") + c.variant + "\n"), std::string::npos)
            << log;
        // The mask pass has a variant per mask mode, so every case that draws it compares one of
        // them too.
        if (c.readsMask) {
            EXPECT_NE(log.find("program variant: mask "), std::string::npos) << log;
        }
        if (c.debrisShape >= 0) {
            EXPECT_NE(
                log.find("program variant: debris shape " + std::to_string(c.debrisShape) + "\n"),
                std::string::npos)
                << log;
        }
        size_t pieces = 0;
        for (const int last = number + 2; number < last; ++number) {
            SCOPED_TRACE(number);
            const Image expected = Frame(fullSession, number);
            const Image drawn = Frame(variantSession, number);
            // One step: without the blocks the compiler may order the same arithmetic differently.
            EXPECT_TRUE(testsupport::ImagesMatch(drawn, expected, {1, 0.05}, c.name));
            pieces += DrawnOutside(drawn, CentreAt(number));
        }
        if (c.debrisShape >= 0) {
            EXPECT_GT(pieces, 10u) << "no pieces in flight to compare";
        }
        testsupport::EndChecked(fullSession);
        testsupport::EndChecked(variantSession);
    }
};

// Two tests, so that the two halves of the table run side by side.
TEST_F(VuraProgramVariantsGLTest, EveryFeatureVariantDrawsWhatTheFullProgramDraws) {
    ExpectVariantsDrawWhatTheFullProgramDraws(VariantCases);
}

TEST_F(VuraProgramVariantsGLTest, EveryMaterialVariantDrawsWhatTheFullProgramDraws) {
    ExpectVariantsDrawWhatTheFullProgramDraws(MaterialCases);
}

} // namespace
