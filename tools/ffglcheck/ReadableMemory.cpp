#include "ReadableMemory.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace ffglcheck {
namespace {

// process_vm_readv on this process: the kernel checks the address and answers EFAULT (or a short
// count) where a plain read would fault.
size_t CopyOut(uint64_t address, void* destination, size_t count) {
    iovec local{destination, count};
    iovec remote{reinterpret_cast<void*>(static_cast<uintptr_t>(address)), count};
    const ssize_t copied = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    return copied < 0 ? 0 : static_cast<size_t>(copied);
}

} // namespace

bool IsReadable(uint64_t address, size_t count) {
    if (address == 0)
        return false;
    std::array<char, 4096> buffer;
    for (size_t done = 0; done < count;) {
        const size_t chunk = std::min(buffer.size(), count - done);
        if (CopyOut(address + done, buffer.data(), chunk) != chunk)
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
        const size_t copied = CopyOut(at, buffer.data(), chunk);
        if (copied == 0)
            return std::nullopt;
        const char* end = static_cast<const char*>(std::memchr(buffer.data(), '\0', copied));
        if (end != nullptr) {
            text.append(buffer.data(), static_cast<size_t>(end - buffer.data()));
            return text.size() <= maxLength ? std::optional<std::string>(text) : std::nullopt;
        }
        text.append(buffer.data(), copied);
    }
    return std::nullopt;
}

} // namespace ffglcheck
