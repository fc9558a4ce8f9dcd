// The sizes the benchmark renders at, as a user types them: "1280x720".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

struct FrameSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

inline bool operator==(FrameSize left, FrameSize right) {
    return left.width == right.width && left.height == right.height;
}

// "1280x720".
std::string Describe(FrameSize size);

// A comma-separated list of WIDTHxHEIGHT, each side 1 to 16384. Throws std::invalid_argument
// naming the entry that is not a size; an empty list or a size named twice is refused too.
std::vector<FrameSize> ParseFrameSizes(std::string_view text);

} // namespace bench
