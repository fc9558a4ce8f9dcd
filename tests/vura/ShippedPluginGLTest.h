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
#include "ScratchFolder.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

using ParameterSettings = std::vector<std::pair<std::string, float>>;

// The parameter of that name set on the instance; a failure when the plugin has none.
void SetParameterByName(const headless::PluginLibrary& library, headless::PluginSession& session,
                        const std::string& name, float value);

// A new instance with Grain off, so that frames compare pixel by pixel, then the settings.
headless::PluginSession InstanceWith(const headless::PluginLibrary& library,
                                     const FFGLViewportStruct& viewport,
                                     const ParameterSettings& settings);

// Ends the instance, which must leave the host's GL state as it found it.
void EndChecked(headless::PluginSession& session);

// One frame of a stream: the picture as input at the host time, drawn over the framebuffer
// cleared to the colour.
headless::Image DrawFrame(headless::PluginSession& session, headless::InputTexture& input,
                          headless::HostFramebuffer& framebuffer, const headless::Image& picture,
                          double time, headless::Rgba8 clear);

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

// Two copies of the shipped plugin, one drawing its full programs and one drawing and logging its
// program variants, with a host framebuffer and input of the test's size.
class FullAndVariantCopiesGLTest : public GLTest {
protected:
    FullAndVariantCopiesGLTest(uint32_t width, uint32_t height);

    void SetUp() override;
    void TearDown() override;

    // One frame of a stream, over a transparent framebuffer.
    headless::Image Frame(headless::PluginSession& session, const headless::Image& picture,
                          double time);

    const uint32_t width;
    const uint32_t height;
    const ScratchFolder scratch;
    std::optional<headless::PluginLibrary> full;
    std::optional<headless::PluginLibrary> logging;
    headless::HostFramebuffer framebuffer;
    headless::InputTexture input;
};

} // namespace testsupport
