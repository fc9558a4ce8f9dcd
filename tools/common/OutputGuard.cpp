#include "OutputGuard.h"

#include "ToolError.h"

#include <sys/stat.h>

#include <optional>

namespace toolsupport {
namespace {

std::optional<std::pair<dev_t, ino_t>> IdentityOf(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return std::make_pair(status.st_dev, status.st_ino);
}

[[noreturn]] void Refuse(const std::string& message) {
    throw ToolError(ExitCode::BadCommandLine, message);
}

} // namespace

void OutputGuard::ProtectInput(const std::filesystem::path& path) {
    if (const auto identity = IdentityOf(path))
        inputs.insert(*identity);
}

void OutputGuard::Check(const std::filesystem::path& path) const {
    const auto identity = IdentityOf(path);
    // A symbolic link to nothing is still a name the output would replace.
    std::error_code ignored;
    const bool exists = identity || std::filesystem::is_symlink(path, ignored);
    if (identity && inputs.count(*identity) > 0)
        Refuse(path.string() + " is the input; the output must not replace it");
    if (exists && !overwrite)
        Refuse(path.string() + " already exists; add -y to replace it");
}

void OutputGuard::CheckFolder(const std::filesystem::path& folder) const {
    const auto identity = IdentityOf(folder);
    if (identity && inputs.count(*identity) > 0)
        Refuse(folder.string() + " is the input folder; write the output into another folder");
}

} // namespace toolsupport
