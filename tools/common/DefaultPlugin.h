// The plugin a tool loads when the user names none: the Korvoi Vura library of the build tree
// the tool was built in.
#pragma once

#include <filesystem>

namespace toolsupport {

std::filesystem::path DefaultPluginPath();

} // namespace toolsupport
