/*
 * Drives the shipped plugin as a host would: loads it, makes instances with named parameters,
 * feeds them one picture at a time and reads back what they draw. The free functions hold the
 * steps, and the two fixtures call them with their own framebuffer and input texture. Both
 * fixtures create those after the base class's SetUp and release them before its TearDown.
 */
#include "ShippedPluginGLTest.h"

#include "PluginPaths.h"
#include "ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

headless::PluginLibrary OpenShippedPlugin() {
    headless::PluginLibrary opened = headless::PluginLibrary::Open(ShippedPluginPath);
    EXPECT_EQ(opened.Call(FF_INITIALISE_V2), FF_SUCCESS);
    return opened;
}

} // namespace

void SetParameterByName(const headless::PluginLibrary& library, headless::PluginSession& session,
                        const std::string& name, float value) {
    // The first parameter of that name wins. Without a parameter count the loop runs zero times,
    // so the call ends in the failure below.
    for (uint32_t index = 0; index < library.ParameterCount().value_or(0); ++index) {
        if (name == library.ParameterName(index)) {
            EXPECT_EQ(session.SetParameter(index, value), FF_SUCCESS);
            return;
        }
    }
    ADD_FAILURE() << "no parameter " << name;
}

headless::PluginSession InstanceWith(const headless::PluginLibrary& library,
                                     const FFGLViewportStruct& viewport,
                                     const ParameterSettings& settings) {
    headless::PluginSession session = headless::PluginSession::Instantiate(library, viewport);
    // Set before the caller's settings, so a test that lists Grain itself still gets its own
    // value.
    SetParameterByName(library, session, "Grain", 0.0f);
    for (const auto& [name, value] : settings)
        SetParameterByName(library, session, name, value);
    return session;
}

void EndChecked(headless::PluginSession& session) {
    EXPECT_EQ(session.Deinstantiate(), FF_SUCCESS);
    // Read after the instance has ended, so that the ending call comes before the check too.
    EXPECT_TRUE(session.StateChanges().empty()) << ::testing::PrintToString(session.StateChanges());
}

headless::Image DrawFrame(headless::PluginSession& session, headless::InputTexture& input,
                          headless::HostFramebuffer& framebuffer, const headless::Image& picture,
                          double time, headless::Rgba8 clear) {
    input.Replace(picture);
    EXPECT_EQ(session.Call(FF_SET_TIME, &time), FF_SUCCESS);
    // Cleared before the plugin draws, so pixels it leaves alone read back as the clear colour and
    // not as the previous frame.
    framebuffer.Clear(clear);
    EXPECT_EQ(session.ProcessFrame({&input}, framebuffer), FF_SUCCESS);
    return framebuffer.ReadViewportPixels();
}

headless::PluginLibrary LoadShippedCopy(const std::filesystem::path& folder,
                                        const std::string& variantsMode) {
    // The mode is part of the file name, so "off" and "log" can share a folder. A second copy of
    // the same mode there makes copy_file throw, as the file already exists.
    const std::filesystem::path copy = folder / ("KorvoiVura-" + variantsMode + ".so");
    std::filesystem::copy_file(ShippedPluginPath, copy);
    // Named objects, so both variables hold until the function returns, through the load and the
    // initialise call alike.
    const ScopedEnvironmentVariable variants("FX_PROGRAM_VARIANTS", variantsMode);
    const ScopedEnvironmentVariable hostClock("FX_HOST_CLOCK", "1");
    headless::PluginLibrary library = headless::PluginLibrary::Open(copy.string());
    EXPECT_EQ(library.Call(FF_INITIALISE_V2), FF_SUCCESS);
    return library;
}

// The library is opened during construction, so FF_INITIALISE_V2 runs before SetUp.
ShippedPluginGLTest::ShippedPluginGLTest(uint32_t width, uint32_t height)
    : width(width), height(height), library(OpenShippedPlugin()) {}

void ShippedPluginGLTest::SetUp() {
    GLTest::SetUp();
    framebuffer = headless::HostFramebuffer::Create(width, height);
    input = headless::InputTexture::Create(headless::Image(width, height));
}

void ShippedPluginGLTest::TearDown() {
    // Only sessions still in the deque are ended and checked; a test that removes one must end it
    // itself.
    for (headless::PluginSession& session : sessions)
        EndChecked(session);
    input.Release();
    framebuffer.Release();
    GLTest::TearDown();
}

headless::PluginSession& ShippedPluginGLTest::Instance(const ParameterSettings& settings) {
    return sessions.emplace_back(InstanceWith(library, framebuffer.Viewport(), settings));
}

void ShippedPluginGLTest::Set(headless::PluginSession& session, const std::string& name,
                              float value) {
    SetParameterByName(library, session, name, value);
}

headless::Image ShippedPluginGLTest::Frame(headless::PluginSession& session,
                                           const headless::Image& picture, double time,
                                           headless::Rgba8 clear) {
    return DrawFrame(session, input, framebuffer, picture, time, clear);
}

FullAndVariantCopiesGLTest::FullAndVariantCopiesGLTest(uint32_t width, uint32_t height)
    : width(width), height(height) {}

void FullAndVariantCopiesGLTest::SetUp() {
    GLTest::SetUp();
    framebuffer = headless::HostFramebuffer::Create(width, height);
    input = headless::InputTexture::Create(headless::Image(width, height));
    full.emplace(LoadShippedCopy(scratch.Path(), "off"));
    logging.emplace(LoadShippedCopy(scratch.Path(), "log"));
}

// Sessions belong to the tests here, which must end them earlier. The two libraries outlive this
// call and are destroyed with the fixture, before the scratch folder, since members go in reverse
// order of declaration.
void FullAndVariantCopiesGLTest::TearDown() {
    input.Release();
    framebuffer.Release();
    GLTest::TearDown();
}

headless::Image FullAndVariantCopiesGLTest::Frame(headless::PluginSession& session,
                                                  const headless::Image& picture, double time) {
    return DrawFrame(session, input, framebuffer, picture, time, headless::Rgba8{0, 0, 0, 0});
}

} // namespace testsupport
