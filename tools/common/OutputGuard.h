// Keeps a command from writing over a file it reads, over another file it writes or, without -y,
// over any existing file.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <variant>

namespace toolsupport {

class OutputGuard {
public:
    // The role of the command's main output (OUTPUT, or the recording); other outputs name theirs
    // by their option, such as "--save-preset".
    static constexpr const char* mainOutput = "OUTPUT";

    explicit OutputGuard(bool overwrite) : overwrite(overwrite) {}

    // A file or folder the command reads, under its role ("INPUT", "--keys"). Files are known by
    // their identity on disk: another spelling of the path, a symbolic or a hard link is the same
    // file.
    void ProtectInput(const std::filesystem::path& path, const std::string& role = "INPUT");

    // A file the command writes under that role. Throws ToolError (bad command line) when it is a
    // protected input, a file claimed under another role (one that does not exist yet is known by
    // its canonical path), or exists while overwriting was not asked for.
    void Claim(const std::filesystem::path& path, const std::string& role);
    // Standard output as the main output: refused when it is a file the command reads or writes.
    void ClaimStandardOutput();

    // Before path is written or renamed into place under role: throws ToolError (bad command
    // line) when it is a protected input, a file claimed under another role, or exists while
    // overwriting was not asked for.
    void Check(const std::filesystem::path& path, const std::string& role = mainOutput) const;
    // Throws ToolError (bad command line) when folder is a protected input folder.
    void CheckFolder(const std::filesystem::path& folder) const;

private:
    // A file that exists by its device and inode, one that does not yet by its canonical path.
    using Identity = std::variant<std::pair<dev_t, ino_t>, std::filesystem::path>;
    struct Use {
        std::string role;
        // As the command line gave it, for messages.
        std::string name;
        bool read = false;
    };

    static Identity IdentityOf(const std::filesystem::path& path);
    // Throws when identity is a file the command reads or one claimed under another role.
    void RefuseIfTaken(const std::string& name, const Identity& identity,
                       const std::string& role) const;

    bool overwrite;
    std::map<Identity, Use> files;
};

} // namespace toolsupport
