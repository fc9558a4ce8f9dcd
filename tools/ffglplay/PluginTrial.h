// A plugin about to be played is first run in a child process of its own (ffglplay in its trial
// mode): loaded, initialised, instantiated and given a few frames in a headless context. A plugin
// that crashes there, ends the process or fails costs the child, and the session plays on.
#pragma once

#include <optional>
#include <string>

namespace ffglplay {

// The hidden option that starts the trial mode, followed by the plugin's path.
inline constexpr const char* TrialOption = "--trial-plugin";

// The trial itself, in the child. Throws toolsupport::ToolError as the player would report it.
void RunPluginTrial(const std::string& pluginPath);

// Runs the trial child and waits for it; empty when the plugin came through, otherwise why not,
// in one line.
std::optional<std::string> TryPlugin(const std::string& pluginPath);

} // namespace ffglplay
