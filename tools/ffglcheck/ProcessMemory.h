// How much memory this process holds, for telling a leak from a steady state.
#pragma once

#include <cstdint>
#include <optional>

namespace ffglcheck {

struct MemorySample {
    // Resident set size: what the process occupies in physical memory, driver and all.
    uint64_t residentBytes = 0;
    // Bytes the C allocator has handed out and not had back: a leak shows here without the noise
    // of pages the allocator keeps. Empty where the allocator cannot say (under a sanitizer).
    std::optional<uint64_t> heapBytes;
};

MemorySample SampleMemory();

} // namespace ffglcheck
