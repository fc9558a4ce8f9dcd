// Loading an effect plugin the way the tools host it: dlopen and exports, FF_INITIALISE_V2, its
// identity, and the check that it is an effect of one input. A failure names its step.
#pragma once

#include "PluginInfo.h"
#include "PluginLibrary.h"

#include <filesystem>
#include <string>

namespace ffglrender {

struct EffectLibrary {
    headless::PluginLibrary library;
    toolsupport::PluginInfo info;
};

// tool names the program in messages ("ffglrender renders effects of one input"). Throws
// ToolError (plugin failed).
EffectLibrary OpenEffectLibrary(const std::filesystem::path& pluginPath, const std::string& tool);

} // namespace ffglrender
