// A steady frame of the shipped plugin, counted from outside as a host sees it (the counting
// library is preloaded into this test): no GL object made or deleted, no texture storage, no
// wait for the GPU, no read-back and no C++ heap allocation; the only state the plugin asks GL
// for is the host's viewport and framebuffer bindings, once per frame. Each of these stalls or
// churns a host's frame when it happens sixty times a second. The framework's test effects are
// held to the same with their history, pre-pass, state, brand kit and performance log on. The
// frames counted are drawn with a program variant, which comes once the settings have stood for
// a second.
#include "GLCallCounter.h"
#include "GLTest.h"
#include "HostFramebuffer.h"
#include "Image.h"
#include "InputTexture.h"
#include "PluginLibrary.h"
#include "PluginPaths.h"
#include "PreloadedHost.h"
#include "ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using headless::Image;
using headless::Rgba8;
using testsupport::FrameworkTestPlugin;
using testsupport::MovingEdge;
using testsupport::ParameterIndex;

// Glimpses of GL state a frame needs: the host's viewport and its draw and read framebuffers.
constexpr unsigned long StateQueriesPerFrame = 3;
constexpr int WarmupFrames = 4;
constexpr int CountedFrames = 5;
// Frames after the settings have stood for a second: the variant is built and first drawn.
constexpr int VariantFrames = 4;

// Calls the performance log makes while it is on: time stamps, and their results once they are
// there. Neither makes an object nor waits.
const std::vector<std::string> PerfLogCalls = {"glQueryCounter", "glGetQueryObjectiv",
                                               "glGetQueryObjectui64v"};

struct SteadyCase {
    const char* name;
    std::vector<std::pair<std::string, float>> settings;
    std::string plugin = ShippedPluginPath;
    // FX_PERF set before the first frame.
    bool perfLog = false;
};

const std::vector<SteadyCase> SteadyCases = {
    {"Defaults", {}},
    // Through the pooled reduced-size target and the blit.
    {"HalfRenderScale", {{"Render_Scale", 3.0f}}},
    // Input stabiliser and reveal history.
    {"MotionReveal", {{"Motion_Mode", 1.0f}}},
    {"PersonFromLumaKey", {{"Scope", 1.0f}, {"Mask_Source", 1.0f}}},
    // Simulation, capture and the debris pass at half size.
    {"DebrisAtHalfSize", {{"Material", 2.0f}, {"Debris", 1.0f}, {"Render_Scale", 3.0f}}},
    {"PerfLogOn", {}, ShippedPluginPath, true},
    // A capture falls among the counted frames.
    {"History", {}, FrameworkTestPlugin(frameworktest::HistoryProbeName)},
    {"PrePass", {}, FrameworkTestPlugin(frameworktest::PreProbeName)},
    {"StateWithPrePass", {}, FrameworkTestPlugin(frameworktest::StateProbeName)},
    {"BrandKit",
     {{"Placement", 2.0f}, {"Text_Line", 0.0f}},
     FrameworkTestPlugin(frameworktest::BrandProbeName)},
    {"PerfLogOffDrivenByHostTime", {}, FrameworkTestPlugin(frameworktest::PerfProbeName)},
    {"PerfLogOnDrivenByHostTime", {}, FrameworkTestPlugin(frameworktest::PerfProbeName), true},
};

class VuraSteadyFrameGLTest : public testsupport::GLTest,
                              public ::testing::WithParamInterface<SteadyCase> {
protected:
    void SetUp() override {
        GLTest::SetUp();
        ASSERT_TRUE(headless::GLCallCounter::Available())
            << "run with LD_PRELOAD naming KorvoGLCallCounter.so";
        if (GetParam().perfLog)
            perfLog.emplace("FX_PERF", "1");
        else
            perfLog.emplace("FX_PERF");
        library.emplace(headless::PluginLibrary::Open(GetParam().plugin));
        ASSERT_EQ(library->Call(FF_INITIALISE_V2), FF_SUCCESS);
        framebuffer = headless::HostFramebuffer::Create(Width, Height);
        input = headless::InputTexture::Create(MovingEdge(Width, Height, 0));
        instance = library->Instantiate(framebuffer.Viewport());
        ASSERT_NE(instance, nullptr);
    }

    void TearDown() override {
        if (instance != nullptr) {
            EXPECT_EQ(library->Deinstantiate(instance), FF_SUCCESS);
        }
        input.Release();
        framebuffer.Release();
        GLTest::TearDown();
    }

    void Frame(int number, headless::GLCallCounter* counter) {
        EXPECT_EQ(testsupport::ProcessMovingEdgeFrame(*library, instance, input, framebuffer,
                                                      number, counter),
                  FF_SUCCESS);
    }

    static constexpr uint32_t Width = 64;
    static constexpr uint32_t Height = 36;

    // The log's folders point nowhere, so that a marker file of the user running the tests
    // cannot switch it on.
    const ScopedEnvironmentVariable home{"HOME", "/nonexistent/korvo-steady-frame"};
    const ScopedEnvironmentVariable configHome{"XDG_CONFIG_HOME"};
    const ScopedEnvironmentVariable oneDrive{"OneDrive"};
    const ScopedEnvironmentVariable publicFolder{"PUBLIC"};
    // Says when a variant is in use.
    const ScopedEnvironmentVariable variantLog{"FX_PROGRAM_VARIANTS", "log"};
    std::optional<ScopedEnvironmentVariable> perfLog;
    std::optional<headless::PluginLibrary> library;
    headless::HostFramebuffer framebuffer;
    headless::InputTexture input;
    void* instance = nullptr;
};

TEST_P(VuraSteadyFrameGLTest, MakesNothingWaitsForNothingAndAsksOnlyForTheHostsState) {
    for (const auto& [name, value] : GetParam().settings)
        ASSERT_EQ(library->SetParameterValue(instance, ParameterIndex(*library, name), value),
                  FF_SUCCESS);
    int frame = 0;
    // Targets and the programs compiled on first use come with the first frames; the
    // performance log makes its queries there too, and only when it is on.
    headless::GLCallCounter counter;
    std::map<std::string, unsigned long> firstFrames;
    ::testing::internal::CaptureStderr();
    for (; frame < WarmupFrames; ++frame) {
        Frame(frame, &counter);
        for (const auto& [function, calls] : counter.Counts())
            firstFrames[function] += calls;
    }
    EXPECT_EQ(firstFrames.count("glQueryCounter") != 0, GetParam().perfLog);
    // Eight query objects (four pairs of time stamps) when it is on, for the life of the instance.
    EXPECT_EQ(firstFrames["glGenQueries"], GetParam().perfLog ? 8u : 0u);

    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    for (int settled = 0; settled < VariantFrames; ++settled, ++frame)
        Frame(frame, nullptr);
    const std::string log = ::testing::internal::GetCapturedStderr();
    const size_t lastChange = log.rfind("program variant: ");
    ASSERT_NE(lastChange, std::string::npos) << log;
    EXPECT_NE(log.compare(lastChange, 30, "program variant: full program"), 0) << log;

    std::map<std::string, unsigned long> counts;
    for (int counted = 0; counted < CountedFrames; ++counted, ++frame) {
        Frame(frame, &counter);
        for (const auto& [function, calls] : counter.Counts())
            counts[function] += calls;
    }
    if (GetParam().perfLog) {
        // Two stamps a frame while a pair is free.
        EXPECT_GT(counts["glQueryCounter"], 0u);
        for (const std::string& function : PerfLogCalls)
            counts.erase(function);
    }
    // The draws are the frame's work.
    counts.erase("glDrawArrays");
    const std::map<std::string, unsigned long> expected = {
        {"glGetIntegerv", StateQueriesPerFrame * CountedFrames}};
    EXPECT_EQ(counts, expected);
}

INSTANTIATE_TEST_SUITE_P(Settings, VuraSteadyFrameGLTest, ::testing::ValuesIn(SteadyCases),
                         [](const ::testing::TestParamInfo<SteadyCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
