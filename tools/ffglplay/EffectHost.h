// The plugin hosted in the player's window: loaded and checked as ffglrender loads it, one
// instance rendering into a framebuffer of the output's size (FF_RESIZE when it changes), the
// source streamed into one input texture, and what every frame cost: the plugin's CPU time per
// call, its GPU time from timer queries, and with checking on, the GL state and errors every
// call left. Everything here needs the window's context current, destruction included.
#pragma once

#include "GpuTimer.h"
#include "HostFramebuffer.h"
#include "Image.h"
#include "InputTexture.h"
#include "ParameterCatalogue.h"
#include "ParameterSetting.h"
#include "PluginHost.h"
#include "PluginInfo.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ffglplay {

class EffectHost {
public:
    // Throws toolsupport::ToolError (plugin failed).
    EffectHost(const std::filesystem::path& pluginPath, uint32_t width, uint32_t height,
               bool check);
    ~EffectHost();
    EffectHost(const EffectHost&) = delete;
    EffectHost& operator=(const EffectHost&) = delete;

    const std::string& PluginPath() const { return host.Path(); }
    const toolsupport::PluginInfo& Info() const { return info; }
    const toolsupport::ParameterCatalogue& Catalogue() const { return catalogue; }

    FFResult Apply(const toolsupport::ParameterSetting& setting);
    float Value(uint32_t index);
    std::string Text(uint32_t index);

    // A new output size: a framebuffer of that size and FF_RESIZE. Nothing when it is the same.
    void Resize(uint32_t width, uint32_t height);
    uint32_t Width() const { return target->Width(); }
    uint32_t Height() const { return target->Height(); }

    // A new source picture (straight alpha) for the next frames.
    void Upload(const headless::Image& picture);
    // One frame into the cleared framebuffer: host time, beat, FF_PROCESS_OPENGL.
    FFResult Render(double seconds, const BeatInfoStruct& beat);
    // The last frame, premultiplied as the plugin left it.
    GLuint OutputTexture() const { return target->ColourTexture(); }
    // The last frame with straight alpha, row 0 at the bottom.
    headless::Image ReadOutput() const;

    double LastCpuMilliseconds() const { return cpuMilliseconds; }
    // The newest GPU time the driver has answered, in milliseconds.
    std::optional<double> CollectGpuMilliseconds() { return gpuTimer.Collect(); }
    // What the calls since the last time left wrong: "code N: <state difference>" and, with
    // checking on, "code N: GL error: ...".
    std::vector<std::string> TakeFindings();
    // Every message stays in the context's log until this; the checks have read what they need.
    void ForgetDebugMessages();

private:
    // In the window's context; the instance and the GL objects go with it.
    headless::PluginHost host;
    toolsupport::PluginInfo info;
    toolsupport::ParameterCatalogue catalogue;
    headless::InputTexture* input = nullptr;
    headless::HostFramebuffer* target = nullptr;
    GpuTimer gpuTimer;
    bool sendsTime = false;
    double cpuMilliseconds = 0.0;
};

} // namespace ffglplay
