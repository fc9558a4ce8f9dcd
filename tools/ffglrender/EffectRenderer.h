// An effect plugin hosted in a headless GL context, rendering one picture size: the host side of
// the tool. Loading goes step by step (dlopen and exports, FF_INITIALISE_V2, plugin type, GL
// context, FF_INSTANTIATE_GL) and a failure names its step.
#pragma once

#include "GLContext.h"
#include "HostFramebuffer.h"
#include "Image.h"
#include "InputTexture.h"
#include "ParameterCatalogue.h"
#include "ParameterSetting.h"
#include "PluginInfo.h"
#include "PluginLibrary.h"
#include "PluginSession.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace ffglrender {

class EffectRenderer {
public:
    // Throws ToolError (plugin failed).
    EffectRenderer(const std::filesystem::path& pluginPath, uint32_t width, uint32_t height);
    // The tool owns its context, so the instance, the GL objects and the context go here.
    ~EffectRenderer();
    EffectRenderer(const EffectRenderer&) = delete;
    EffectRenderer& operator=(const EffectRenderer&) = delete;

    const std::string& PluginPath() const { return library->Path(); }
    const toolsupport::PluginInfo& Info() const { return info; }
    const toolsupport::ParameterCatalogue& Catalogue() const { return catalogue; }

    // Throws ToolError (render failed) when the plugin refuses the value.
    void Apply(const toolsupport::ParameterSetting& setting);
    // What the instance holds now: FF_GET_PARAMETER, a number or, for text and file
    // parameters, a text.
    float Value(uint32_t index);
    std::string Text(uint32_t index);
    // Replaces the instance with a new one at the parameters' defaults, which has seen no frame:
    // for renders that must not share the history of earlier frames. Throws ToolError (plugin
    // failed).
    void Restart();
    // One frame: the picture (straight alpha, the renderer's size) premultiplied into the
    // input texture, the host time set to seconds, FF_PROCESS_OPENGL into a cleared
    // framebuffer, and the result read back with straight alpha. Throws ToolError (render
    // failed) when the plugin fails the frame.
    headless::Image Render(const headless::Image& picture, double seconds);

    // GL error messages raised while the plugin worked, and the first of them.
    uint64_t GLErrorCount() const { return glErrorCount; }
    const std::string& FirstGLError() const { return firstGLError; }

private:
    void CollectGLErrors();
    void Close() noexcept;

    std::optional<headless::PluginLibrary> library;
    toolsupport::PluginInfo info;
    std::optional<headless::GLContext> context;
    std::optional<headless::PluginSession> session;
    // Made once and refilled every frame, as a host streams video into one texture.
    headless::InputTexture input;
    headless::HostFramebuffer target;
    toolsupport::ParameterCatalogue catalogue;
    bool sendsTime = false;
    uint64_t glErrorCount = 0;
    std::string firstGLError;
};

} // namespace ffglrender
