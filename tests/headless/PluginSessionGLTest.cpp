/*
 * Runs the probe plugin as a host would, from instantiation through a frame to deinstantiation,
 * and checks the pixels it draws, the GL state it leaves behind and the calls a watcher sees. The
 * fixture opens the library and prepares a framebuffer with a coloured background and an input
 * texture; each test then makes its own session from them. Session calls pass through the library,
 * so a watcher set on the library sees them as well. A watcher is a local of its test and is
 * detached before the test ends.
 */
#include "GLTest.h"
#include "HostFramebuffer.h"
#include "ImageComparison.h"
#include "InputTexture.h"
#include "PluginLibrary.h"
#include "PluginSession.h"
#include "StateCheckingWatcher.h"
#include "TestPluginProtocol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using headless::HostFramebuffer;
using headless::Image;
using headless::InputTexture;
using headless::PluginLibrary;
using headless::PluginSession;
using headless::Rgba8;

const std::string probePath = KORVO_TEST_PLUGIN_DIR "/KorvoTestProbe.so";
constexpr Rgba8 Background{90, 90, 90, 255};
// Covers columns 8 to 23 and rows 4 to 15 of the 32 by 24 target, so background remains on all
// four sides to reveal drawing outside it.
constexpr FFGLViewportStruct Viewport{8, 4, 16, 12};

// At the viewport's 16 by 12 the largest values are 15 * 15 = 225 and 11 * 20 = 220, so no byte
// wraps round and every pixel is different.
Image Gradient(uint32_t width, uint32_t height) {
    Image picture(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            picture.SetPixel(x, y, Rgba8{uint8_t(x * 15), uint8_t(y * 20), 128, 255});
    return picture;
}

// The probe copies its first input into the viewport of the host's framebuffer.
class PluginSessionGLTest : public testsupport::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function; without this check
        // the GL calls below would run without a working context.
        if (HasFatalFailure())
            return;
        library.emplace(PluginLibrary::Open(probePath));
        target = HostFramebuffer::Create(32, 24);
        target.SetViewport(Viewport);
        target.Clear(Background);
        picture = Gradient(Viewport.width, Viewport.height);
        // The texture is larger than the 16 by 12 picture, so a plugin that ignores the picture
        // size would draw the margin too and fail the pixel checks.
        input = InputTexture::Create(picture, 32, 16);
    }

    // The GL objects go before the base teardown, because deleting them needs the context.
    void TearDown() override {
        input.Release();
        target.Release();
        GLTest::TearDown();
    }

    // Optional because it is opened only in SetUp; as a member it outlives the sessions, which are
    // locals of the test bodies.
    std::optional<PluginLibrary> library;
    HostFramebuffer target;
    Image picture;
    InputTexture input;
};

TEST_F(PluginSessionGLTest, FrameLandsInTheHostViewportAndNowhereElse) {
    PluginSession session = PluginSession::Instantiate(*library, Viewport);
    EXPECT_EQ(session.ProcessFrame({&input}, target), FF_SUCCESS);
    EXPECT_EQ(session.Deinstantiate(), FF_SUCCESS);
    // Asked for after Deinstantiate, so that a change left by this last call counts as well.
    EXPECT_TRUE(session.StateChanges().empty()) << ::testing::PrintToString(session.StateChanges());

    // The viewport comparison alone would miss pixels drawn beside it, so the whole target is
    // compared with the background plus the picture at the viewport's offset.
    Image expected(target.Width(), target.Height(), Background);
    for (uint32_t y = 0; y < Viewport.height; ++y)
        for (uint32_t x = 0; x < Viewport.width; ++x)
            expected.SetPixel(Viewport.x + x, Viewport.y + y, picture.Pixel(x, y));
    // A same-size blit copies texels exactly.
    EXPECT_TRUE(
        testsupport::ImagesMatch(target.ReadViewportPixels(), picture, {0, 0.0}, "viewport"));
    EXPECT_TRUE(testsupport::ImagesMatch(target.ReadPixels(), expected, {0, 0.0}, "whole"));
}

TEST_F(PluginSessionGLTest, StateLeftChangedByThePluginIsReported) {
    PluginSession session = PluginSession::Instantiate(*library, Viewport);
    EXPECT_EQ(session.SetParameter(testplugin::ProbeLeakBlend, 1.0f), FF_SUCCESS);
    EXPECT_EQ(session.ProcessFrame({&input}, target), FF_SUCCESS);
    // Blending is still on from the frame; the test switches it off itself, so the host's state is
    // back to normal before the next call.
    glDisable(GL_BLEND);
    EXPECT_EQ(session.Deinstantiate(), FF_SUCCESS);

    const std::vector<std::string> expected = {"code 17: blend: off -> on"};
    EXPECT_EQ(session.StateChanges(), expected);
}

TEST_F(PluginSessionGLTest, RefusedInstantiationThrowsNamingThePlugin) {
    // The probe reads this variable to decide where to throw. It has to be unset again below, or
    // later instantiations in this process would fail too.
    setenv(testplugin::ThrowInVariable, "InitialiseGL", 1);
    try {
        PluginSession::Instantiate(*library, Viewport);
        // Records the failure without returning, unlike FAIL, so the variable is still unset.
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(probePath), std::string::npos) << error.what();
    }
    unsetenv(testplugin::ThrowInVariable);
}

// Logs every call the library reports, in order.
class RecordingWatcher : public headless::CallWatcher {
public:
    void Before(uint32_t code) override { calls.push_back("before " + std::to_string(code)); }
    void After(uint32_t code) override { calls.push_back("after " + std::to_string(code)); }

    std::vector<std::string> calls;
};

TEST_F(PluginSessionGLTest, WatcherSeesLibraryAndSessionCallsInOrder) {
    RecordingWatcher watcher;
    library->Watch(&watcher);
    library->Call(FF_GET_INFO);
    PluginSession session = PluginSession::Instantiate(*library, Viewport);
    session.ProcessFrame({&input}, target);
    session.Deinstantiate();
    // Detached before the last call, which must therefore leave no entry in the log.
    library->Watch(nullptr);
    library->Call(FF_GET_INFO);

    // Code 0 is the direct library call; 18, 17 and 19 are the session's instantiate, process and
    // deinstantiate.
    const std::vector<std::string> expected = {"before 0",  "after 0",  "before 18", "after 18",
                                               "before 17", "after 17", "before 19", "after 19"};
    EXPECT_EQ(watcher.calls, expected);
}

// One run of the probe with the faults to provoke and the findings they must give; an empty list
// demands that nothing is found.
struct WatchCase {
    const char* name;
    bool leakBlend;
    // A texture name that does not exist makes the probe's own GL call fail.
    bool unknownInputTexture;
    // Each finding must start with the one at its position.
    std::vector<std::string> findingStarts;
};

// Names the case in failure messages.
void PrintTo(const WatchCase& c, std::ostream* out) {
    *out << c.name;
}

class StateCheckingWatcherGLTest : public PluginSessionGLTest,
                                   public ::testing::WithParamInterface<WatchCase> {};

TEST_P(StateCheckingWatcherGLTest, ReportsWhatEachCallLeftBehind) {
    const WatchCase& c = GetParam();
    // GL errors reach the watcher through the context's debug messages, state changes through its
    // own checks around a call.
    headless::StateCheckingWatcher watcher(Context().DebugMessages());
    library->Watch(&watcher);
    PluginSession session = PluginSession::Instantiate(*library, Viewport);
    session.SetParameter(testplugin::ProbeLeakBlend, c.leakBlend ? 1.0f : 0.0f);
    // A copy of the description, so the handle can be falsified while the real texture stays
    // intact for the teardown.
    FFGLTextureStruct description = input.Description();
    if (c.unknownInputTexture)
        description.Handle = 0x7FFF;
    FFGLTextureStruct* inputs[] = {&description};
    // Built by hand because ProcessFrame takes InputTexture objects and leaves no way to pass the
    // false handle; that is also why the target is bound here.
    ProcessOpenGLStruct request{1, inputs, target.Name()};
    target.Bind();
    session.Call(FF_PROCESS_OPENGL, &request);
    glDisable(GL_BLEND);
    session.Deinstantiate();
    library->Watch(nullptr);
    // Copied out before the debug messages are cleared.
    const std::vector<std::string> findings = watcher.Findings();
    // The errors are wanted here; they must not fail the test.
    Context().DebugMessages().Clear();

    // Instantiate, set parameter, process and deinstantiate; the parameter is set in every case,
    // even to 0, so the count is the same for all.
    EXPECT_EQ(watcher.CallsChecked(), 4u);
    // Has to be fatal on a mismatch, since the loop below indexes findings by the expected count.
    ASSERT_EQ(findings.size(), c.findingStarts.size()) << ::testing::PrintToString(findings);
    for (size_t i = 0; i < c.findingStarts.size(); ++i)
        EXPECT_EQ(findings[i].rfind(c.findingStarts[i], 0), 0u) << findings[i];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StateCheckingWatcherGLTest,
    ::testing::Values(WatchCase{"CleanCalls", false, false, {}},
                      WatchCase{"StateLeftChanged", true, false, {"code 17: blend: off -> on"}},
                      // Attaching the unknown texture fails, and so does the blit from the
                      // incomplete framebuffer.
                      WatchCase{"GLErrorsInsideTheCall",
                                false,
                                true,
                                {"code 17: GL error: ", "code 17: GL error: "}}),
    [](const ::testing::TestParamInfo<WatchCase>& info) { return info.param.name; });

} // namespace
