// What ReadableMemory shares on every platform; copying is in ReadableMemoryLinux.cpp and
// ReadableMemoryWindows.cpp.
#include "ReadableMemory.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace headless {

bool IsReadable(uint64_t address, size_t count) {
    if (address == 0)
        return false;
    std::array<char, 4096> buffer;
    for (size_t done = 0; done < count;) {
        const size_t chunk = std::min(buffer.size(), count - done);
        if (!CopyReadable(address + done, buffer.data(), chunk))
            return false;
        done += chunk;
    }
    return true;
}

std::optional<std::string> ReadText(uint64_t address, size_t maxLength) {
    if (address == 0)
        return std::nullopt;
    std::string text;
    std::array<char, 256> buffer;
    while (text.size() <= maxLength) {
        // Up to the next 256-byte boundary, so that a text ending just before an unmapped page
        // is read in full.
        const uint64_t at = address + text.size();
        const size_t chunk = buffer.size() - static_cast<size_t>(at % buffer.size());
        if (!CopyReadable(at, buffer.data(), chunk))
            return std::nullopt;
        const char* end = static_cast<const char*>(std::memchr(buffer.data(), '\0', chunk));
        if (end != nullptr) {
            text.append(buffer.data(), static_cast<size_t>(end - buffer.data()));
            return text.size() <= maxLength ? std::optional<std::string>(text) : std::nullopt;
        }
        text.append(buffer.data(), chunk);
    }
    return std::nullopt;
}

} // namespace headless
