#include "EffectHost.h"

#include "AlphaConversion.h"
#include "PluginParameterQuery.h"
#include "ToolError.h"

#include <chrono>
#include <stdexcept>

namespace ffglplay {

EffectHost::EffectHost(const std::filesystem::path& pluginPath, uint32_t width, uint32_t height,
                       const headless::DebugMessageLog& log, bool check) {
    effect.emplace(ffglrender::OpenEffectLibrary(pluginPath, "ffglplay"));
    if (check) {
        watcher.emplace(log);
        effect->library.Watch(&*watcher);
    }
    // A failure from here on leaves GL objects that only Close releases: the destructor does not
    // run for an object whose constructor threw.
    try {
        session.emplace(
            headless::PluginSession::Instantiate(effect->library, {0, 0, width, height}));
        target = headless::HostFramebuffer::Create(width, height);
        input = headless::InputTexture::Create(headless::Image(width, height));
        catalogue = toolsupport::ReadParameterCatalogue(effect->library, *session);
        gpuTimer = GpuTimer::Create();
    } catch (const std::runtime_error& error) {
        Close();
        throw toolsupport::ToolError(toolsupport::ExitCode::PluginFailed, error.what());
    }
    sendsTime = effect->library.Call(FF_GET_PLUGIN_CAPS, FF_CAP_SET_TIME) == 1;
}

EffectHost::~EffectHost() {
    Close();
}

void EffectHost::Close() noexcept {
    try {
        if (session && session->Instance() != nullptr)
            session->Deinstantiate();
    } catch (const std::exception&) {
        // The instance is gone whatever the plugin answered.
    }
    input.Release();
    target.Release();
    gpuTimer.Release();
    session.reset();
    effect.reset();
}

FFResult EffectHost::Apply(const toolsupport::ParameterSetting& setting) {
    return toolsupport::ApplySetting(*session, setting);
}

float EffectHost::Value(uint32_t index) {
    return toolsupport::CurrentValue(*session, index);
}

std::string EffectHost::Text(uint32_t index) {
    return toolsupport::CurrentText(*session, index);
}

void EffectHost::Resize(uint32_t width, uint32_t height) {
    if (width == target.Width() && height == target.Height())
        return;
    target.Release();
    target = headless::HostFramebuffer::Create(width, height);
    const FFGLViewportStruct viewport{0, 0, width, height};
    session->Call(FF_RESIZE, &viewport);
}

void EffectHost::Upload(const headless::Image& picture) {
    const headless::Image premultiplied = toolsupport::Premultiplied(picture);
    const FFGLTextureStruct current = input.Description();
    if (current.Width == picture.Width() && current.Height == picture.Height()) {
        input.Replace(premultiplied);
        return;
    }
    input.Release();
    input = headless::InputTexture::Create(premultiplied);
}

FFResult EffectHost::Render(double seconds, const BeatInfoStruct& beat) {
    if (sendsTime)
        session->Call(FF_SET_TIME, &seconds);
    session->Call(FF_SET_BEATINFO, &beat);
    target.Clear({});
    const auto start = std::chrono::steady_clock::now();
    gpuTimer.Begin();
    const FFResult result = session->ProcessFrame({&input}, target);
    gpuTimer.End();
    cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return result;
}

headless::Image EffectHost::ReadOutput() const {
    return toolsupport::Unpremultiplied(target.ReadViewportPixels());
}

std::vector<std::string> EffectHost::TakeFindings() {
    // The session keeps what each of its calls changed; the watcher sees the same and GL errors.
    std::vector<std::string> changes = session->TakeStateChanges();
    if (!watcher)
        return changes;
    const std::vector<std::string>& all = watcher->Findings();
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(findingsReported),
                                   all.end());
    findingsReported = all.size();
    return fresh;
}

} // namespace ffglplay
