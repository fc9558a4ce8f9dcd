/*
 * Keeps one plugin instance with its input texture and framebuffer and sends pictures through
 * them. The constructor sets everything up in dependency order, settings are then applied to the
 * live instance, and Render may be called repeatedly, the instance carrying its history from frame
 * to frame until Restart. GL errors are gathered after setup, restarts and frames.
 */
#include "EffectRenderer.h"

#include "AlphaConversion.h"
#include "CallEncoding.h"
#include "EffectLoading.h"
#include "PluginExitGuard.h"
#include "PluginParameterQuery.h"
#include "ToolError.h"

#include <stdexcept>

namespace ffglrender {
namespace {

[[noreturn]] void FailPlugin(const std::string& message) {
    throw toolsupport::ToolError(toolsupport::ExitCode::PluginFailed, message);
}

} // namespace

// The initialiser of info uses host, so host has to stay declared before info in the class.
EffectRenderer::EffectRenderer(const std::filesystem::path& pluginPath, uint32_t width,
                               uint32_t height)
    : host(toolsupport::LoadPlugin(pluginPath)),
      info(toolsupport::InitialiseEffect(host.Library(), "ffglrender")) {
    try {
        host.CreateContext();
    } catch (const std::runtime_error& error) {
        FailPlugin(std::string("cannot create the GL context: ") + error.what());
    }
    try {
        const toolsupport::PluginStage stage("instantiation");
        host.Instantiate({0, 0, width, height});
        input = &host.AddInput(headless::Image(width, height));
        target = &host.AddTarget(width, height);
        catalogue = toolsupport::ReadParameterCatalogue(host.Library(), host.Session());
    } catch (const std::runtime_error& error) {
        FailPlugin(error.what());
    }
    // Asked once here, so that Render sends the time only to a plugin that answers 1.
    sendsTime = host.Library().Call(FF_GET_PLUGIN_CAPS, FF_CAP_SET_TIME) == 1;
    CollectGLErrors();
}

void EffectRenderer::Apply(const toolsupport::ParameterSetting& setting) {
    if (toolsupport::ApplySetting(host.Session(), setting) != FF_SUCCESS)
        throw toolsupport::ToolError(toolsupport::ExitCode::RenderFailed,
                                     "the plugin refused the value of " + setting.name);
}

float EffectRenderer::Value(uint32_t index) {
    return toolsupport::CurrentValue(host.Session(), index);
}

std::string EffectRenderer::Text(uint32_t index) {
    return toolsupport::CurrentText(host.Session(), index);
}

void EffectRenderer::Restart() {
    try {
        // The new instance gets the old size from target, which stays in use along with input.
        host.Restart({0, 0, target->Width(), target->Height()});
    } catch (const std::runtime_error& error) {
        FailPlugin(error.what());
    }
    CollectGLErrors();
}

headless::Image EffectRenderer::Render(const headless::Image& picture, double seconds) {
    input->Replace(toolsupport::Premultiplied(picture));
    headless::PluginSession& session = host.Session();
    if (sendsTime)
        session.Call(FF_SET_TIME, &seconds);
    // Without clearing, pixels the plugin leaves untouched would show the previous frame.
    target->Clear({});
    const FFResult result = session.ProcessFrame({input}, *target);
    headless::Image rendered = target->ReadViewportPixels();
    // Collected before the result is checked, so errors from a failed frame are counted too.
    CollectGLErrors();
    if (result != FF_SUCCESS)
        throw toolsupport::ToolError(toolsupport::ExitCode::RenderFailed,
                                     "the plugin failed to render a frame");
    return toolsupport::Unpremultiplied(std::move(rendered));
}

void EffectRenderer::CollectGLErrors() {
    for (std::string& error : host.DebugMessages().TakeErrors()) {
        // The count is compared before it goes up, so only the first message is kept.
        if (glErrorCount++ == 0)
            firstGLError = std::move(error);
    }
}

} // namespace ffglrender
