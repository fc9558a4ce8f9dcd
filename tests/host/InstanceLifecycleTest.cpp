/*
 * Compares the plugin's call log with the order in which a host creates, connects, draws with and
 * destroys an instance. InstanceLifecycleTest opens the library and leaves instantiation to each
 * test. ConnectionTest starts from a ready instance and sends a list of codes that ends by
 * deinstantiating it. Both also check that the session reports no GL state changes.
 */
#include "CallLog.h"
#include "GLTest.h"
#include "PluginLibrary.h"
#include "PluginPaths.h"
#include "PluginSession.h"
#include "ProbeInstanceTest.h"
#include "TestPluginProtocol.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using headless::PluginLibrary;
using headless::PluginSession;
using namespace testplugin;

using Lines = std::vector<std::string>;

// What FF_INSTANTIATE_GL does to a new probe: construction, every default in index order, GL
// set-up.
Lines InstantiationCalls() {
    Lines lines = {"Construct"};
    for (uint32_t index = 0; index < ProbeParameterCount; ++index) {
        // Caption and Picture take text, the rest numbers: index 2 gives "SetParameterValue 2" and
        // index 3 gives "SetParameterText 3".
        const bool text = index == ProbeCaption || index == ProbePicture;
        lines.push_back((text ? "SetParameterText " : "SetParameterValue ") +
                        std::to_string(index));
    }
    lines.push_back("InitialiseGL");
    return lines;
}

class InstanceLifecycleTest : public testsupport::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(library.Call(FF_INITIALISE_V2), FF_SUCCESS);
        // Discards the lines from loading and initialising, so the log starts at instantiation.
        calls.Take();
    }

    // Declared before the library, so the log exists when the plugin is loaded and is destroyed
    // after it.
    CallLog calls;
    PluginLibrary library = PluginLibrary::Open(ProbePluginPath);
};

TEST_F(InstanceLifecycleTest, InstantiationAppliesDefaultsBeforeGLSetUp) {
    PluginSession session = PluginSession::Instantiate(library, FFGLViewportStruct{0, 0, 8, 8});
    EXPECT_EQ(calls.Take(), InstantiationCalls());
    EXPECT_EQ(session.Deinstantiate(), FF_SUCCESS);
    EXPECT_TRUE(session.StateChanges().empty()) << ::testing::PrintToString(session.StateChanges());
}

TEST_F(InstanceLifecycleTest, LogCallbackIsKeptButNeverCalled) {
    // Static because the callback is a plain function pointer, so its lambda cannot capture a
    // local.
    static int logCalls = 0;
    library.SetLogCallback([](const char*) { ++logCalls; });
    PluginSession session = PluginSession::Instantiate(library, FFGLViewportStruct{0, 0, 8, 8});
    // No parameter has index 99; this and the display request below try calls a plugin might be
    // expected to log.
    session.SetParameter(99, 1.0f);
    session.Call(FF_GET_PARAMETER_DISPLAY, 99);
    EXPECT_EQ(session.Deinstantiate(), FF_SUCCESS);
    // Withdrawn so that the callback does not stay set after this test.
    library.SetLogCallback(nullptr);
    EXPECT_EQ(logCalls, 0);
}

struct ConnectionCase {
    const char* name;
    std::vector<uint32_t> codes; // sent after instantiation; the last is FF_DEINSTANTIATE_GL
    Lines calls;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const ConnectionCase& c, std::ostream* out) {
    *out << c.name;
}

class ConnectionTest : public ProbeInstanceTest,
                       public ::testing::WithParamInterface<ConnectionCase> {
protected:
    void TearDown() override {
        // The case itself deinstantiated; only the state check remains.
        if (session) {
            EXPECT_TRUE(session->StateChanges().empty())
                << ::testing::PrintToString(session->StateChanges());
            // Reset before the base TearDown runs, which then finds no session left to end.
            session.reset();
        }
        ProbeInstanceTest::TearDown();
    }
};

TEST_P(ConnectionTest, ConnectAndDisconnectArriveInHostOrder) {
    const ConnectionCase& c = GetParam();
    // A frame with no inputs: the probe answers FF_FAIL but the connection happens before.
    const ProcessOpenGLStruct frame{0, nullptr, 0};
    // Only the frame code needs an input. The answers are ignored because the log is what counts,
    // and the frames fail anyway.
    for (uint32_t code : c.codes)
        Call(code, code == FF_PROCESS_OPENGL ? headless::InputFromPointer(&frame) : 0);
    EXPECT_EQ(calls.Take(), c.calls);
}

// Connect is logged only when the instance is not connected: two frames in a row give one Connect,
// but a frame after FF_DISCONNECT gives a second. Deinstantiating adds Disconnect only if still
// connected, so NeverConnected has none and DisconnectedBeforeRelease has just the explicit one.
// ReleaseGL and Destroy come last in each case.
INSTANTIATE_TEST_SUITE_P(
    Orders, ConnectionTest,
    ::testing::Values(
        ConnectionCase{"NeverConnected", {FF_DEINSTANTIATE_GL}, {"ReleaseGL", "Destroy"}},
        ConnectionCase{
            "FirstFrameConnectsOnce",
            {FF_PROCESS_OPENGL, FF_PROCESS_OPENGL, FF_DEINSTANTIATE_GL},
            {"Connect", "ProcessOpenGL", "ProcessOpenGL", "Disconnect", "ReleaseGL", "Destroy"}},
        ConnectionCase{"ExplicitConnectSpareTheFrame",
                       {FF_CONNECT, FF_PROCESS_OPENGL, FF_DEINSTANTIATE_GL},
                       {"Connect", "ProcessOpenGL", "Disconnect", "ReleaseGL", "Destroy"}},
        ConnectionCase{"DisconnectedBeforeRelease",
                       {FF_CONNECT, FF_DISCONNECT, FF_DEINSTANTIATE_GL},
                       {"Connect", "Disconnect", "ReleaseGL", "Destroy"}},
        ConnectionCase{"ReconnectedByTheNextFrame",
                       {FF_PROCESS_OPENGL, FF_DISCONNECT, FF_PROCESS_OPENGL, FF_DEINSTANTIATE_GL},
                       {"Connect", "ProcessOpenGL", "Disconnect", "Connect", "ProcessOpenGL",
                        "Disconnect", "ReleaseGL", "Destroy"}}),
    [](const ::testing::TestParamInfo<ConnectionCase>& info) { return info.param.name; });

} // namespace
