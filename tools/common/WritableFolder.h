// The folder an output goes into, checked before any work is done, so that a long render or
// performance does not fail at its end.
#pragma once

#include <filesystem>
#include <string>

namespace toolsupport {

// The folder a file of that name goes into: "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& path);

// Throws ToolError (render failed) naming the argument when the folder is missing or this
// process cannot create files in it.
void RequireWritableFolder(const std::filesystem::path& folder, const std::string& argument);

} // namespace toolsupport
