/*
 * Tests an output's folder by asking the file system, so nothing is created or written.
 */
#include "WritableFolder.h"

#include "ToolError.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace toolsupport {

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    // "out.mp4" has an empty parent path, which no file system call would accept as a folder.
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

void RequireWritableFolder(const std::filesystem::path& folder, const std::string& argument) {
    std::error_code error;
    // With an error_code a failed lookup returns false instead of throwing.
    if (!std::filesystem::is_directory(folder, error))
        throw ToolError(ExitCode::RenderFailed, argument + ": no such folder: " + folder.string());
    // Adding a file to a folder takes both write and search permission.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        throw ToolError(ExitCode::RenderFailed, argument + ": cannot write into the folder " +
                                                    folder.string() + ": " + std::strerror(errno));
}

} // namespace toolsupport
