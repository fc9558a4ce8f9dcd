// Loading an effect plugin the way the tools host it: dlopen and exports, FF_INITIALISE_V2, its
// identity, and the check that it is an effect of one input. A failure names its step.
#pragma once

#include "PluginHost.h"
#include "PluginInfo.h"
#include "PluginLibrary.h"

#include <filesystem>
#include <string>

namespace toolsupport {

// Throws ToolError (plugin failed).
headless::PluginHost LoadPlugin(const std::filesystem::path& pluginPath);

// tool names the program in messages ("ffglrender renders effects of one input"). Throws
// ToolError (plugin failed).
PluginInfo InitialiseEffect(const headless::PluginLibrary& library, const std::string& tool);

} // namespace toolsupport
