/*
 * Drives one plugin instance through its life: load, initialise, instantiate, then Upload and
 * Render for the frames. The PluginHost owns the input texture and the framebuffer, and this class
 * keeps pointers to them. Pictures are premultiplied on the way in and converted back to straight
 * alpha when read out.
 */
#include "EffectHost.h"

#include "AlphaConversion.h"
#include "EffectLoading.h"
#include "PluginExitGuard.h"
#include "PluginParameterQuery.h"
#include "ToolError.h"

#include <chrono>
#include <stdexcept>

namespace ffglplay {

EffectHost::EffectHost(const std::filesystem::path& pluginPath, uint32_t width, uint32_t height,
                       bool check)
    : host(toolsupport::LoadPlugin(pluginPath)) {
    try {
        host.UseCurrentContext();
    } catch (const std::runtime_error& error) {
        throw toolsupport::ToolError(toolsupport::ExitCode::PluginFailed, error.what());
    }
    info = toolsupport::InitialiseEffect(host.Library(), "ffglplay");
    // Switched on before instantiation, so that the calls made there are checked too.
    if (check)
        host.CheckEveryCall();
    try {
        const toolsupport::PluginStage stage("instantiation");
        host.Instantiate({0, 0, width, height});
        target = &host.AddTarget(width, height);
        input = &host.AddInput(headless::Image(width, height));
        catalogue = toolsupport::ReadParameterCatalogue(host.Library(), host.Session());
        gpuTimer = GpuTimer::Create();
    } catch (const std::runtime_error& error) {
        throw toolsupport::ToolError(toolsupport::ExitCode::PluginFailed, error.what());
    }
    sendsTime = host.Library().Call(FF_GET_PLUGIN_CAPS, FF_CAP_SET_TIME) == 1;
}

EffectHost::~EffectHost() {
    // Released in the body, before any member is destroyed, so the host still exists at this
    // point.
    gpuTimer.Release();
}

FFResult EffectHost::Apply(const toolsupport::ParameterSetting& setting) {
    return toolsupport::ApplySetting(host.Session(), setting);
}

float EffectHost::Value(uint32_t index) {
    return toolsupport::CurrentValue(host.Session(), index);
}

std::string EffectHost::Text(uint32_t index) {
    return toolsupport::CurrentText(host.Session(), index);
}

void EffectHost::Resize(uint32_t width, uint32_t height) {
    if (width == target->Width() && height == target->Height())
        return;
    // The new framebuffer is assigned through the pointer, so the host's object stays the same one
    // and target remains valid. The plugin hears of the size once the framebuffer has it.
    target->Release();
    *target = headless::HostFramebuffer::Create(width, height);
    const FFGLViewportStruct viewport{0, 0, width, height};
    host.Session().Call(FF_RESIZE, &viewport);
}

void EffectHost::Upload(const headless::Image& picture) {
    const headless::Image premultiplied = toolsupport::Premultiplied(picture);
    const FFGLTextureStruct current = input->Description();
    // Pictures of an unchanged size reuse the texture, the usual case for video. Going from
    // 1280x720 to 1920x1080 takes the path below, which makes a new one.
    if (current.Width == picture.Width() && current.Height == picture.Height()) {
        input->Replace(premultiplied);
        return;
    }
    input->Release();
    *input = headless::InputTexture::Create(premultiplied);
}

FFResult EffectHost::Render(double seconds, const BeatInfoStruct& beat) {
    headless::PluginSession& session = host.Session();
    if (sendsTime)
        session.Call(FF_SET_TIME, &seconds);
    session.Call(FF_SET_BEATINFO, &beat);
    target->Clear({});
    // Started after the time, beat and clear calls, so the CPU figure covers ProcessFrame and the
    // timer's own Begin and End, but not the preparation.
    const auto start = std::chrono::steady_clock::now();
    gpuTimer.Begin();
    const FFResult result = session.ProcessFrame({input}, *target);
    gpuTimer.End();
    cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return result;
}

headless::Image EffectHost::ReadOutput() const {
    return toolsupport::Unpremultiplied(target->ReadViewportPixels());
}

std::vector<std::string> EffectHost::TakeFindings() {
    return host.TakeFindings();
}

void EffectHost::ForgetDebugMessages() {
    host.DebugMessages().Clear();
}

} // namespace ffglplay
