/*
 * Converts a path once, then queries or opens it with the wide C runtime calls on Windows and the
 * byte ones elsewhere.
 */
#include "NativeFiles.h"

#if defined(_WIN32)
#include "WideText.h"

#include <sys/stat.h>
#include <sys/types.h>
#else
#include <sys/stat.h>
#endif

#if defined(_WIN32)

NativePath ToNativePath(std::string_view utf8Path) {
    return WideFromUtf8OrAnsi(utf8Path);
}

bool PathExists(const NativePath& path) {
    // The 64-bit form also copes with files whose size overflows 32 bits.
    struct _stat64 status;
    return _wstat64(path.c_str(), &status) == 0;
}

std::FILE* OpenForAppending(const NativePath& path) {
    // Append mode creates a missing file but not a missing folder.
    return _wfopen(path.c_str(), L"ab");
}

#else

NativePath ToNativePath(std::string_view utf8Path) {
    return NativePath(utf8Path);
}

bool PathExists(const NativePath& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
}

std::FILE* OpenForAppending(const NativePath& path) {
    return std::fopen(path.c_str(), "ab");
}

#endif
