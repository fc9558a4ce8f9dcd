// An effect plugin hosted in a headless GL context, rendering one picture size: the host side of
// the tool. Loading goes step by step (dlopen and exports, FF_INITIALISE_V2, plugin type, GL
// context, FF_INSTANTIATE_GL) and a failure names its step.
#pragma once

#include "HostFramebuffer.h"
#include "Image.h"
#include "InputTexture.h"
#include "ParameterCatalogue.h"
#include "ParameterSetting.h"
#include "PluginHost.h"
#include "PluginInfo.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace ffglrender {

class EffectRenderer {
public:
    // Throws ToolError (plugin failed).
    EffectRenderer(const std::filesystem::path& pluginPath, uint32_t width, uint32_t height);

    const std::string& PluginPath() const { return host.Path(); }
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

    // The plugin with its own headless context; the instance, the GL objects and the context go
    // with it.
    headless::PluginHost host;
    toolsupport::PluginInfo info;
    // Made once and refilled every frame, as a host streams video into one texture.
    headless::InputTexture* input = nullptr;
    headless::HostFramebuffer* target = nullptr;
    toolsupport::ParameterCatalogue catalogue;
    bool sendsTime = false;
    uint64_t glErrorCount = 0;
    std::string firstGLError;
};

} // namespace ffglrender
