// A plugin file cut short (an interrupted copy or download) is mapped by the loader all the same,
// and the process dies of SIGBUS when it touches the pages the file lacks. The file's own headers
// say how long it must be, so that is checked before it is loaded.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>

namespace headless {

// Throws std::runtime_error naming the file, its size and the size its headers need when it is
// shorter. A file that cannot be read or is not a module of this platform's format is left to
// the loader, whose message says so.
void RefuseCutShortModule(const std::string& path);

// How many bytes the headers at the start of file say it holds: the end of the header tables and
// of every part that is loaded from the file. Empty when it is not a module of this platform's
// format. A header that lies beyond the end counts as needed too.
std::optional<uint64_t> NeededModuleFileSize(std::istream& file);

// For the format readers: the structure at offset; false when the file ends before it.
template <typename T> bool ReadAt(std::istream& file, uint64_t offset, T& value) {
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(&value), sizeof value);
    return static_cast<bool>(file);
}

} // namespace headless
