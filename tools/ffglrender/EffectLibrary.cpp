/*
 * Takes a plugin from its file to a library that is initialised, identified and checked to be an
 * effect that can work with one input picture. Each step relies on the one before it, and a
 * failure is thrown as a ToolError with the plugin-failed code.
 */
#include "EffectLibrary.h"

#include "ToolError.h"

#include <optional>
#include <stdexcept>

namespace ffglrender {
namespace {

[[noreturn]] void FailPlugin(const std::string& message) {
    throw toolsupport::ToolError(toolsupport::ExitCode::PluginFailed, message);
}

} // namespace

EffectLibrary OpenEffectLibrary(const std::filesystem::path& pluginPath, const std::string& tool) {
    // dlopen searches the library path for a bare file name; a user means the file.
    const std::string path = std::filesystem::absolute(pluginPath).lexically_normal().string();
    // Optional because it is filled inside the try block but used after it; if a later check
    // throws, it is destroyed on the way out.
    std::optional<headless::PluginLibrary> library;
    try {
        library.emplace(headless::PluginLibrary::Open(path));
    } catch (const std::runtime_error& error) {
        FailPlugin(std::string("cannot load the plugin: ") + error.what());
    }
    if (library->Call(FF_INITIALISE_V2) != FF_SUCCESS)
        FailPlugin(path + ": FF_INITIALISE_V2 failed");
    toolsupport::PluginInfo info;
    try {
        info = toolsupport::ReadPluginInfo(*library);
    } catch (const std::runtime_error& error) {
        FailPlugin(error.what());
    }
    if (info.pluginType != FF_EFFECT)
        FailPlugin(path + " is a " + toolsupport::PluginTypeName(info.pluginType) + " plugin; " +
                   tool + " renders effects");
    // The tools hand every frame over as the one input picture.
    const FFAnswer fewestInputs = library->Call(FF_GET_PLUGIN_CAPS, FF_CAP_MINIMUM_INPUT_FRAMES);
    if (library->Call(FF_GET_PLUGIN_CAPS, FF_CAP_MAXIMUM_INPUT_FRAMES) == 0)
        FailPlugin(path + " takes no input picture; " + tool + " renders effects of one input");
    // FF_FAIL means the plugin gave no minimum. It is tested separately because its numeric value
    // is large and would otherwise pass for a huge number of inputs.
    if (fewestInputs != FF_FAIL && fewestInputs > 1)
        FailPlugin(path + " needs " + std::to_string(fewestInputs) + " input pictures; " + tool +
                   " renders effects of one input");
    return EffectLibrary{std::move(*library), std::move(info)};
}

} // namespace ffglrender
