/*
 * Brings a plugin up in two steps: LoadPlugin opens the library, then InitialiseEffect initialises
 * it, reads its identity and refuses whatever is not an effect that can work with one input
 * picture. Both report failures through FailPlugin, and each holds a PluginStage naming its step
 * until it returns.
 */
#include "EffectLoading.h"

#include "PluginExitGuard.h"
#include "ToolError.h"

#include <stdexcept>

namespace toolsupport {
namespace {

[[noreturn]] void FailPlugin(const std::string& message) {
    throw ToolError(ExitCode::PluginFailed, message);
}

} // namespace

headless::PluginHost LoadPlugin(const std::filesystem::path& pluginPath) {
    const PluginStage stage("loading");
    try {
        // The host is constructed inside the try block, so a std::runtime_error from loading
        // becomes a ToolError; other exception types pass through unchanged.
        return headless::PluginHost(pluginPath.string());
    } catch (const std::runtime_error& error) {
        FailPlugin(std::string("cannot load the plugin: ") + error.what());
    }
}

PluginInfo InitialiseEffect(const headless::PluginLibrary& library, const std::string& tool) {
    const PluginStage stage("initialisation");
    const std::string& path = library.Path();
    if (library.Call(FF_INITIALISE_V2) != FF_SUCCESS)
        FailPlugin(path + ": FF_INITIALISE_V2 failed");
    PluginInfo info;
    try {
        info = ReadPluginInfo(library);
    } catch (const std::runtime_error& error) {
        FailPlugin(error.what());
    }
    if (info.pluginType != FF_EFFECT)
        FailPlugin(path + " is a " + PluginTypeName(info.pluginType) + " plugin; " + tool +
                   " renders effects");
    // The tools hand every frame over as the one input picture.
    const FFAnswer fewestInputs = library.Call(FF_GET_PLUGIN_CAPS, FF_CAP_MINIMUM_INPUT_FRAMES);
    if (library.Call(FF_GET_PLUGIN_CAPS, FF_CAP_MAXIMUM_INPUT_FRAMES) == 0)
        FailPlugin(path + " takes no input picture; " + tool + " renders effects of one input");
    // FF_FAIL is itself a large number, so without the first test a plugin that does not state its
    // minimum would be refused as needing that many pictures. A minimum of 0 or 1 passes.
    if (fewestInputs != FF_FAIL && fewestInputs > 1)
        FailPlugin(path + " needs " + std::to_string(fewestInputs) + " input pictures; " + tool +
                   " renders effects of one input");
    return info;
}

} // namespace toolsupport
