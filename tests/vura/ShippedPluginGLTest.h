// A GL test of the shipped plugin driven through plugMain as a host drives it: one library, a
// host framebuffer and input texture of the test's size, and any number of instances, each
// checked at tear-down for the host GL state it left changed.
#pragma once

#include "GLTest.h"
#include "HostFramebuffer.h"
#include "Image.h"
#include "InputTexture.h"
#include "PluginLibrary.h"
#include "PluginSession.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using ParameterSettings = std::vector<std::pair<std::string, float>>;

// The parameter of that name set on the instance; a failure when the plugin has none.
void SetParameterByName(const headless::PluginLibrary& library, headless::PluginSession& session,
                        const std::string& name, float value);

// A copy of the shipped plugin in the folder, loaded and initialised with FX_PROGRAM_VARIANTS as
// given (each copy reads it as it is loaded) and following the host's clock, so that instances
// given the same frames at the same host times draw the same pictures.
headless::PluginLibrary LoadShippedCopy(const std::filesystem::path& folder,
                                        const std::string& variantsMode);

class ShippedPluginGLTest : public GLTest {
protected:
    ShippedPluginGLTest(uint32_t width, uint32_t height);

    void SetUp() override;
    void TearDown() override;

    // A new instance with Grain off, so that frames compare pixel by pixel, then the settings
    // by parameter name.
    headless::PluginSession& Instance(const ParameterSettings& settings);
    void Set(headless::PluginSession& session, const std::string& name, float value);

    // One frame of a stream: the picture as input at the host time, drawn over a framebuffer
    // cleared to the colour.
    headless::Image Frame(headless::PluginSession& session, const headless::Image& picture,
                          double time, headless::Rgba8 clear);

    const uint32_t width;
    const uint32_t height;
    const headless::PluginLibrary library;
    headless::HostFramebuffer framebuffer;
    headless::InputTexture input;
    // A deque: the references Instance hands out stay valid as sessions are added.
    std::deque<headless::PluginSession> sessions;
};

} // namespace testsupport
