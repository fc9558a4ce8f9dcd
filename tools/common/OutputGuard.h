// Keeps a render from writing over its own input or, without -y, over any existing file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <set>
#include <utility>

namespace toolsupport {

class OutputGuard {
public:
    explicit OutputGuard(bool overwrite) : overwrite(overwrite) {}

    // Files and folders that must not be written over, by their identity on disk: another
    // spelling of the path, a symbolic or a hard link is the same file.
    void ProtectInput(const std::filesystem::path& path);

    // Throws ToolError (bad command line) when path is a protected input, or exists while
    // overwriting was not asked for.
    void Check(const std::filesystem::path& path) const;
    // Throws ToolError (bad command line) when folder is a protected input folder.
    void CheckFolder(const std::filesystem::path& folder) const;

private:
    using Identity = std::pair<dev_t, ino_t>;

    bool overwrite;
    std::set<Identity> inputs;
};

} // namespace toolsupport
