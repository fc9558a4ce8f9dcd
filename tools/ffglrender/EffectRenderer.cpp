#include "EffectRenderer.h"

#include "AlphaConversion.h"
#include "CallEncoding.h"
#include "EffectLibrary.h"
#include "PluginParameterQuery.h"
#include "ToolError.h"

#include <stdexcept>

namespace ffglrender {
namespace {

[[noreturn]] void FailPlugin(const std::string& message) {
    throw toolsupport::ToolError(toolsupport::ExitCode::PluginFailed, message);
}

} // namespace

EffectRenderer::EffectRenderer(const std::filesystem::path& pluginPath, uint32_t width,
                               uint32_t height) {
    EffectLibrary opened = OpenEffectLibrary(pluginPath, "ffglrender");
    library.emplace(std::move(opened.library));
    info = std::move(opened.info);
    try {
        context.emplace(headless::GLContext::Create());
    } catch (const std::runtime_error& error) {
        FailPlugin(std::string("cannot create the GL context: ") + error.what());
    }
    // A failure from here on leaves GL objects behind that only Close releases: the destructor
    // does not run for an object whose constructor threw.
    try {
        session.emplace(headless::PluginSession::Instantiate(*library, {0, 0, width, height}));
    } catch (const std::runtime_error& error) {
        Close();
        FailPlugin(error.what());
    }
    try {
        input = headless::InputTexture::Create(headless::Image(width, height));
        target = headless::HostFramebuffer::Create(width, height);
        catalogue = toolsupport::ReadParameterCatalogue(*library, *session);
    } catch (const std::runtime_error& error) {
        Close();
        FailPlugin(error.what());
    }
    sendsTime = library->Call(FF_GET_PLUGIN_CAPS, FF_CAP_SET_TIME) == 1;
    CollectGLErrors();
}

EffectRenderer::~EffectRenderer() {
    Close();
}

void EffectRenderer::Close() noexcept {
    if (context) {
        try {
            context->MakeCurrent();
            if (session && session->Instance() != nullptr)
                session->Deinstantiate();
            input.Release();
            target.Release();
        } catch (const std::exception&) {
            // Nothing more can be released without the context; the process ends soon.
        }
        context->Release();
        context.reset();
    }
    session.reset();
    library.reset();
}

void EffectRenderer::Apply(const toolsupport::ParameterSetting& setting) {
    if (toolsupport::ApplySetting(*session, setting) != FF_SUCCESS)
        throw toolsupport::ToolError(toolsupport::ExitCode::RenderFailed,
                                     "the plugin refused the value of " + setting.name);
}

float EffectRenderer::Value(uint32_t index) {
    return toolsupport::CurrentValue(*session, index);
}

std::string EffectRenderer::Text(uint32_t index) {
    return toolsupport::CurrentText(*session, index);
}

void EffectRenderer::Restart() {
    const FFGLViewportStruct viewport{0, 0, target.Width(), target.Height()};
    // The new instance is made while the old one lives, so that it can share its programs.
    std::optional<headless::PluginSession> fresh;
    try {
        fresh.emplace(headless::PluginSession::Instantiate(*library, viewport));
    } catch (const std::runtime_error& error) {
        FailPlugin(error.what());
    }
    session->Deinstantiate();
    session = std::move(fresh);
    CollectGLErrors();
}

headless::Image EffectRenderer::Render(const headless::Image& picture, double seconds) {
    input.Replace(toolsupport::Premultiplied(picture));
    if (sendsTime)
        session->Call(FF_SET_TIME, &seconds);
    target.Clear({});
    const FFResult result = session->ProcessFrame({&input}, target);
    headless::Image rendered = target.ReadViewportPixels();
    CollectGLErrors();
    if (result != FF_SUCCESS)
        throw toolsupport::ToolError(toolsupport::ExitCode::RenderFailed,
                                     "the plugin failed to render a frame");
    return toolsupport::Unpremultiplied(std::move(rendered));
}

void EffectRenderer::CollectGLErrors() {
    headless::DebugMessageLog& log = context->DebugMessages();
    for (const headless::DebugMessage& error : log.Errors()) {
        if (glErrorCount++ == 0)
            firstGLError = headless::Describe(error);
    }
    // Every message is kept until cleared; a long render must not pile them up.
    log.Clear();
}

} // namespace ffglrender
