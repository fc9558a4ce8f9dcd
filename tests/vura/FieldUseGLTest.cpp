// A frame draws only the fields some pass of it reads, counted from outside with the GL call
// counter preloaded into this test: once the program variant of Inertia 0 (with no studio or
// volume light and no debris) is in use, a frame is the effect pass alone. When inertia comes
// back the physics starts from rest, as on a fresh instance, never from where it stopped.
#include "GLCallCounter.h"
#include "GLTest.h"
#include "HostFramebuffer.h"
#include "Image.h"
#include "ImageComparison.h"
#include "InputTexture.h"
#include "PluginLibrary.h"
#include "PluginPaths.h"
#include "PreloadedHost.h"
#include "ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

namespace {

using headless::Image;
using testsupport::MovingEdge;
using testsupport::ParameterIndex;

constexpr uint32_t Width = 64;
constexpr uint32_t Height = 36;

class FieldUseGLTest : public testsupport::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(headless::GLCallCounter::Available())
            << "run with LD_PRELOAD naming KorvoGLCallCounter.so";
        library.emplace(headless::PluginLibrary::Open(ShippedPluginPath));
        ASSERT_EQ(library->Call(FF_INITIALISE_V2), FF_SUCCESS);
        framebuffer = headless::HostFramebuffer::Create(Width, Height);
        input = headless::InputTexture::Create(MovingEdge(Width, Height, 0));
    }

    void TearDown() override {
        for (void* instance : instances)
            EXPECT_EQ(library->Deinstantiate(instance), FF_SUCCESS);
        input.Release();
        framebuffer.Release();
        GLTest::TearDown();
    }

    void* Instance(float inertia) {
        void* instance = library->Instantiate(framebuffer.Viewport());
        EXPECT_NE(instance, nullptr);
        instances.push_back(instance);
        Set(instance, "Grain", 0.0f);
        Set(instance, "Inertia", inertia);
        return instance;
    }

    void Set(void* instance, const std::string& name, float value) {
        EXPECT_EQ(library->SetParameterValue(instance, ParameterIndex(*library, name), value),
                  FF_SUCCESS);
    }

    // Frame `number` of the moving edge, 60 a second; the counter counts the plugin's calls only.
    Image Frame(void* instance, int number, headless::GLCallCounter* counter = nullptr) {
        EXPECT_EQ(testsupport::ProcessMovingEdgeFrame(*library, instance, input, framebuffer,
                                                      number, counter),
                  FF_SUCCESS);
        return framebuffer.ReadPixels();
    }

    // Frames until the settings have stood for the variants' second, and then some, so that the
    // variants are built and drawn.
    void Settle(void* instance, int& number) {
        Frame(instance, number++);
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        for (int frame = 0; frame < 4; ++frame)
            Frame(instance, number++);
    }

    // Says when a variant is in use.
    const ScopedEnvironmentVariable variantLog{"FX_PROGRAM_VARIANTS", "log"};
    std::optional<headless::PluginLibrary> library;
    headless::HostFramebuffer framebuffer;
    headless::InputTexture input;
    std::vector<void*> instances;
};

TEST_F(FieldUseGLTest, NothingReadsTheFieldsSoTheFrameIsTheEffectPassAlone) {
    void* off = Instance(0.0f);
    void* riding = Instance(1.0f);
    int number = 0;
    ::testing::internal::CaptureStderr();
    Settle(off, number);
    Settle(riding, number);
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(log.find("program variant: inertia off, studio off, reveal off, volume off"),
              std::string::npos)
        << log;

    headless::GLCallCounter counter;
    Frame(off, number++, &counter);
    EXPECT_EQ(counter.Counts()["glDrawArrays"], 1u);
    // With inertia the fields are there: mask, motion and physics passes before the effect.
    Frame(riding, number++, &counter);
    EXPECT_GT(counter.Counts()["glDrawArrays"], 5u);
}

TEST_F(FieldUseGLTest, PhysicsComesBackFromRest) {
    void* still = Instance(0.0f);
    void* riding = Instance(2.0f);
    int number = 0;
    // The edge moves a pixel a frame: the physics swings.
    for (; number < 12; ++number) {
        Frame(still, number);
        Frame(riding, number);
    }
    ::testing::internal::CaptureStderr();
    Set(riding, "Inertia", 0.0f);
    Settle(riding, number);
    const std::string log = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(log.find("program variant: inertia off, studio off, reveal off, volume off"),
              std::string::npos)
        << log;

    // The physics ran no more while nothing read it. Back on, it is cold for two frames: no
    // displacement yet, so the picture is the one without inertia (up to a step of rounding,
    // as the full program draws again).
    Set(riding, "Inertia", 2.0f);
    for (int frame = 0; frame < 2; ++frame, ++number) {
        SCOPED_TRACE(frame);
        const Image expected = Frame(still, number);
        EXPECT_TRUE(testsupport::ImagesMatch(Frame(riding, number), expected, {1, 0.05},
                                             "physics back from rest"));
    }
}

} // namespace
