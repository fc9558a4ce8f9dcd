#include "ProcessMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace ffglcheck {

MemorySample SampleMemory() {
    MemorySample sample;
    // /proc/self/statm: total and resident size in pages.
    std::ifstream statm("/proc/self/statm");
    uint64_t totalPages = 0;
    uint64_t residentPages = 0;
    if (statm >> totalPages >> residentPages)
        sample.residentBytes = residentPages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const struct mallinfo2 info = mallinfo2();
    // A sanitizer's allocator answers zeros.
    if (info.uordblks != 0 || info.hblkhd != 0)
        sample.heapBytes = info.uordblks + info.hblkhd;
    return sample;
}

} // namespace ffglcheck
