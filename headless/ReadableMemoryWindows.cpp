#include "ReadableMemory.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace headless {

// ReadProcessMemory on this process checks the pages and fails where a plain read would fault.
bool CopyReadable(uint64_t address, void* destination, size_t count) {
    SIZE_T copied = 0;
    return ReadProcessMemory(GetCurrentProcess(),
                             reinterpret_cast<const void*>(static_cast<uintptr_t>(address)),
                             destination, count, &copied) != 0 &&
           copied == count;
}

} // namespace headless
