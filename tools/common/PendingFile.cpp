#include "PendingFile.h"

#include "ToolError.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace toolsupport {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw ToolError(ExitCode::RenderFailed,
                    "cannot " + what + " " + path.string() + ": " + std::strerror(error));
}

// mkstemps makes the file readable by its owner only; an output should get the permissions
// any new file of the user gets.
mode_t NewFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

} // namespace

PendingFile PendingFile::Create(const std::filesystem::path& finalPath) {
    const std::string extension = finalPath.extension().string();
    const std::filesystem::path pattern =
        finalPath.parent_path() /
        ("." + finalPath.filename().string() + ".partial-XXXXXX" + extension);
    std::string name = pattern.string();
    std::vector<char> writable(name.begin(), name.end());
    writable.push_back('\0');
    const int descriptor = mkstemps(writable.data(), static_cast<int>(extension.size()));
    if (descriptor < 0)
        Fail("create a file next to", finalPath, errno);
    const int error = fchmod(descriptor, NewFileMode()) == 0 ? 0 : errno;
    close(descriptor);
    PendingFile file(std::filesystem::path(writable.data()), finalPath);
    if (error != 0)
        Fail("set the permissions of", file.temporaryPath, error);
    return file;
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : temporaryPath(std::exchange(other.temporaryPath, {})), finalPath(std::move(other.finalPath)) {
}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    std::swap(temporaryPath, other.temporaryPath);
    std::swap(finalPath, other.finalPath);
    return *this;
}

PendingFile::~PendingFile() {
    Discard();
}

void PendingFile::Commit() {
    if (std::rename(temporaryPath.c_str(), finalPath.c_str()) != 0)
        Fail("rename the finished output to", finalPath, errno);
    temporaryPath.clear();
}

void PendingFile::Discard() noexcept {
    if (temporaryPath.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove(temporaryPath, ignored);
    temporaryPath.clear();
}

} // namespace toolsupport
