// Reading memory a plugin points at without trusting the pointer: a wild address is reported
// instead of crashing the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace headless {

// Copies count bytes from address into destination; false, with destination's content
// unspecified, when any of them cannot be read.
bool CopyReadable(uint64_t address, void* destination, size_t count);

// Whether all count bytes from address can be read.
bool IsReadable(uint64_t address, size_t count);

// The NUL-terminated text at address, if every byte up to the NUL can be read and the NUL comes
// within maxLength bytes; empty otherwise.
std::optional<std::string> ReadText(uint64_t address, size_t maxLength = 65536);

// A copy of the structure at address; empty when it cannot be read.
template <typename T> std::optional<T> ReadStructure(uint64_t address) {
    T copy{};
    if (address == 0 || !CopyReadable(address, &copy, sizeof copy))
        return std::nullopt;
    return copy;
}

} // namespace headless
