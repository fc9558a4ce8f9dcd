/*
 * Drives a plugin library through its life as a host would: Open loads it, Host sets up a
 * framebuffer, Instance creates sessions, and Set and Frame act on one session. The library,
 * framebuffer and input texture are shared by all sessions of a test. TearDown undoes this from
 * the sessions inwards to the library.
 */
#include "ServiceProbeGLTest.h"

#include "PluginPaths.h"

namespace frameworktest {

void ServiceProbeGLTest::TearDown() {
    // Sessions end first, while the library they call into is still loaded and initialised.
    for (headless::PluginSession& session : sessions) {
        EXPECT_EQ(session.Deinstantiate(), FF_SUCCESS);
        EXPECT_TRUE(session.StateChanges().empty())
            << ::testing::PrintToString(session.StateChanges());
    }
    sessions.clear();
    input.Release();
    framebuffer.Release();
    // Empty when a test ended before Open loaded anything.
    if (library) {
        EXPECT_EQ(library->Call(FF_DEINITIALISE), FF_SUCCESS);
    }
    library.reset();
    GLTest::TearDown();
}

void ServiceProbeGLTest::Open(const std::string& pluginName) {
    library.emplace(headless::PluginLibrary::Open(KORVO_TEST_PLUGIN_DIR "/" + pluginName + ".so"));
    // A failed assertion leaves only Open; the calling test goes on unless it checks for fatal
    // failures.
    ASSERT_EQ(library->Call(FF_INITIALISE_V2), FF_SUCCESS);
}

void ServiceProbeGLTest::Host(uint32_t width, uint32_t height) {
    framebuffer.Release();
    framebuffer = headless::HostFramebuffer::Create(width, height);
}

void ServiceProbeGLTest::SetViewport(uint32_t width, uint32_t height) {
    framebuffer.SetViewport(FFGLViewportStruct{0, 0, width, height});
}

headless::PluginSession& ServiceProbeGLTest::Instance() {
    // Takes the viewport as it is now, so Host or SetViewport must come first, and Open before
    // both uses of the library here.
    return sessions.emplace_back(
        headless::PluginSession::Instantiate(*library, framebuffer.Viewport()));
}

void ServiceProbeGLTest::Set(headless::PluginSession& session, const std::string& name,
                             float value) {
    // Looks the parameter up by name on each call; an unknown count is treated as 0 and so ends in
    // the failure below.
    for (uint32_t index = 0; index < library->ParameterCount().value_or(0); ++index) {
        if (name == library->ParameterName(index)) {
            EXPECT_EQ(session.SetParameter(index, value), FF_SUCCESS);
            return;
        }
    }
    ADD_FAILURE() << "no parameter " << name;
}

headless::Image ServiceProbeGLTest::Frame(headless::PluginSession& session,
                                          const headless::Image& picture, double hostTime) {
    // The first frame creates the texture; later ones, from whichever session, put their picture
    // into the same one.
    if (input.Name() == 0)
        input = headless::InputTexture::Create(picture);
    else
        input.Replace(picture);
    // The time is set before the frame that is to use it.
    EXPECT_EQ(session.Call(FF_SET_TIME, &hostTime), FF_SUCCESS);
    framebuffer.Clear(Cleared);
    EXPECT_EQ(session.ProcessFrame({&input}, framebuffer), FF_SUCCESS);
    return framebuffer.ReadPixels();
}

headless::Image ServiceProbeGLTest::Frame(headless::PluginSession& session, headless::Rgba8 colour,
                                          double hostTime) {
    // A plain colour becomes an 8x8 picture.
    return Frame(session, headless::Image(8, 8, colour), hostTime);
}

} // namespace frameworktest
