/*
 * Creates a plugin instance for one benchmark row and sends it frames by two routes: through the
 * session, or straight through the library with a request built here. Instantiate comes first,
 * then frames by either route, then Deinstantiate. An answer other than FF_SUCCESS to a setting or
 * a frame becomes an exception that starts with the row's label.
 */
#include "RowInstance.h"

#include "FFGLTypes.h"
#include "PluginExitGuard.h"

#include <stdexcept>

namespace bench {
namespace {

FFGLViewportStruct ViewportOf(FrameSize size) {
    return {0, 0, size.width, size.height};
}

} // namespace

// The library is held as a pointer because a reference member would rule out the defaulted move
// assignment; it must outlive this object.
RowInstance::RowInstance(const headless::PluginLibrary& library, headless::PluginSession session,
                         std::string label)
    : library(&library), session(std::move(session)), label(std::move(label)) {}

RowInstance RowInstance::Instantiate(const headless::PluginLibrary& library, const BenchRow& row,
                                     FrameSize size) {
    // Lives to the end of the function, so applying the settings falls within this stage too.
    const toolsupport::PluginStage stage("instantiation");
    RowInstance instance(library, headless::PluginSession::Instantiate(library, ViewportOf(size)),
                         row.label);
    for (const toolsupport::ParameterSetting& setting : row.settings) {
        if (toolsupport::ApplySetting(instance.session, setting) != FF_SUCCESS) {
            // The throw destroys this local, whose destructor does not reach the plugin, so the
            // plugin's instance is given back first.
            instance.Deinstantiate();
            throw std::runtime_error(row.label + ": the plugin refused the setting of " +
                                     setting.name);
        }
    }
    return instance;
}

void RowInstance::ProcessWatchedFrame(const headless::InputTexture& input,
                                      const headless::HostFramebuffer& target) {
    if (session.ProcessFrame({&input}, target) != FF_SUCCESS)
        throw std::runtime_error(label + ": the plugin answered FF_FAIL to FF_PROCESS_OPENGL");
}

void RowInstance::ProcessFrame(const headless::InputTexture& input,
                               const headless::HostFramebuffer& target) {
    // The request holds pointers into these locals, so they must stay alive until the call
    // returns.
    FFGLTextureStruct texture = input.Description();
    FFGLTextureStruct* textures[] = {&texture};
    ProcessOpenGLStruct request{};
    request.numInputTextures = 1;
    request.inputTextures = textures;
    request.hostFBO = target.Name();
    if (library->ProcessOpenGL(session.Instance(), request) != FF_SUCCESS)
        throw std::runtime_error(label + ": the plugin answered FF_FAIL to FF_PROCESS_OPENGL");
}

void RowInstance::Deinstantiate() {
    if (session.Instance() != nullptr)
        session.Deinstantiate();
}

} // namespace bench
