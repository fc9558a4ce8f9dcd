/*
 * Turns UTF-8 paths into the platform's own form, tests whether they exist, and opens files for
 * appending, with one implementation for Windows and one for POSIX. Appending accepts only regular
 * files; the caller must close the stream it gets.
 */
#include "NativeFiles.h"

#if defined(_WIN32)
#include "WideText.h"

#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if defined(_WIN32)

NativePath ToNativePath(std::string_view utf8Path) {
    return WideFromUtf8OrAnsi(utf8Path);
}

bool PathExists(const NativePath& path) {
    struct _stat64 status;
    return _wstat64(path.c_str(), &status) == 0;
}

std::FILE* OpenForAppending(const NativePath& path) {
    std::FILE* file = _wfopen(path.c_str(), L"ab");
    struct _stat64 status;
    if (file != nullptr &&
        (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG)) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

#else

NativePath ToNativePath(std::string_view utf8Path) {
    return NativePath(utf8Path);
}

bool PathExists(const NativePath& path) {
    struct stat status;
    // Follows symbolic links, so a dangling link counts as missing, as does a path that cannot be
    // examined.
    return stat(path.c_str(), &status) == 0;
}

std::FILE* OpenForAppending(const NativePath& path) {
    // Without O_NONBLOCK, opening a FIFO would wait for a reader.
    const int descriptor =
        open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return nullptr;
    struct stat status;
    // Checks the opened descriptor, not the path, which could name another file by now.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "ab");
    // Only a successful fdopen hands the descriptor to the stream.
    if (file == nullptr)
        close(descriptor);
    return file;
}

#endif
