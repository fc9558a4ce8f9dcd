// Files named by UTF-8 paths, opened and examined through the C runtime in the platform's own
// form of a path: UTF-16 on Windows, bytes elsewhere. A path is converted once and kept, so that
// looking at a file again costs no conversion.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#if defined(_WIN32)
using NativePath = std::wstring;
inline constexpr char PathSeparator = '\\';
#else
using NativePath = std::string;
inline constexpr char PathSeparator = '/';
#endif

// On Windows, text that is not valid UTF-8 is taken to be in the ANSI code page.
NativePath ToNativePath(std::string_view utf8Path);

// Whether a status query on the path succeeds (a folder counts).
bool PathExists(const NativePath& path);

// A regular file, made when missing, opened for appending bytes as they are, without newline
// translation; null when it cannot be, or when the path names anything but a regular file: opening
// a FIFO for writing would wait for a reader, and a frame must never wait.
std::FILE* OpenForAppending(const NativePath& path);
