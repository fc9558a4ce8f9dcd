/*
 * Keeps an output under a temporary name until it is complete, and records each such file in one
 * set shared by the whole process. Create makes the file and registers its path; Commit renames it
 * and Discard deletes it, and both then unregister the path and leave temporaryPath empty. The
 * empty path tells the destructor that nothing is left to remove. DiscardAllAlive works from the
 * set alone, so it needs no access to the objects.
 */
#include "PendingFile.h"

#include "ToolError.h"
#include "Utf8Prefix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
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
    // The mask can only be read by setting another one, so it is put back at once. A mask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The longest file name the folder takes.
size_t LongestName(const std::filesystem::path& folder) {
    const long longest = pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 both on an error and when there is no fixed limit; NAME_MAX stands in for
    // either.
    return longest > 0 ? static_cast<size_t>(longest) : size_t{NAME_MAX};
}

// Never destroyed: the process may end from an exit handler that runs after static destructors.
std::set<std::filesystem::path>& AliveTemporaryPaths() {
    static auto* const alive = new std::set<std::filesystem::path>;
    return *alive;
}

} // namespace

PendingFile PendingFile::Create(const std::filesystem::path& finalPath) {
    const std::filesystem::path folder =
        finalPath.has_parent_path() ? finalPath.parent_path() : std::filesystem::path(".");
    const size_t room = LongestName(folder);
    const std::string marker = ".partial-XXXXXX";
    std::string extension = finalPath.extension().string();
    // An extension that long is no container's, which is all ffmpeg looks at.
    if (1 + marker.size() + extension.size() > room)
        extension.clear();
    // Together with the test above, this keeps room - fixed below from wrapping under zero.
    if (1 + marker.size() > room)
        Fail("create a file next to", finalPath, ENAMETOOLONG);
    // The dot, the 15 characters of the marker and ".mp4" make 20, so with room for 255 up to 235
    // bytes of the file name are kept. "clip.mp4" becomes ".clip.mp4.partial-XXXXXX.mp4".
    const size_t fixed = 1 + marker.size() + extension.size();
    const std::string name =
        (finalPath.parent_path() /
         ("." + std::string(Utf8Prefix(finalPath.filename().string(), room - fixed)) + marker +
          extension))
            .string();
    // mkstemps writes the letters it chose over the X's, so it needs a writable buffer ending in a
    // null; the suffix length tells it where the X's stop.
    std::vector<char> writable(name.begin(), name.end());
    writable.push_back('\0');
    const int descriptor = mkstemps(writable.data(), static_cast<int>(extension.size()));
    if (descriptor < 0)
        Fail("create a file next to", finalPath, errno);
    // The error is saved here because close may change errno. It is thrown only once file exists,
    // whose destructor then removes the temporary file.
    const int error = fchmod(descriptor, NewFileMode()) == 0 ? 0 : errno;
    close(descriptor);
    PendingFile file(std::filesystem::path(writable.data()), finalPath);
    AliveTemporaryPaths().insert(file.temporaryPath);
    if (error != 0)
        Fail("set the permissions of", file.temporaryPath, error);
    return file;
}

// The source's path must end up empty, or its destructor would delete the file that now belongs to
// this object. The path itself stays the same, so the set needs no change.
PendingFile::PendingFile(PendingFile&& other) noexcept
    : temporaryPath(std::exchange(other.temporaryPath, {})), finalPath(std::move(other.finalPath)) {
}

// The file this object held before passes to other, and is removed when other is destroyed or
// discarded.
PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    std::swap(temporaryPath, other.temporaryPath);
    std::swap(finalPath, other.finalPath);
    return *this;
}

PendingFile::~PendingFile() {
    Discard();
}

void PendingFile::Commit() {
    // The file replaced keeps its permissions: a read-only output stays read-only.
    struct stat replaced {};
    if (stat(finalPath.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode) &&
        chmod(temporaryPath.c_str(), replaced.st_mode & 0777) != 0)
        Fail("set the permissions of", temporaryPath, errno);
    // When this fails, temporaryPath is still set, so the destructor removes the temporary file.
    if (std::rename(temporaryPath.c_str(), finalPath.c_str()) != 0)
        Fail("rename the finished output to", finalPath, errno);
    AliveTemporaryPaths().erase(temporaryPath);
    temporaryPath.clear();
}

void PendingFile::Discard() noexcept {
    if (temporaryPath.empty())
        return;
    // The error_code overload reports failures without throwing, which this noexcept function
    // needs.
    std::error_code ignored;
    std::filesystem::remove(temporaryPath, ignored);
    AliveTemporaryPaths().erase(temporaryPath);
    temporaryPath.clear();
}

void PendingFile::DiscardAllAlive() noexcept {
    std::error_code ignored;
    for (const std::filesystem::path& path : AliveTemporaryPaths())
        std::filesystem::remove(path, ignored);
    AliveTemporaryPaths().clear();
}

} // namespace toolsupport
