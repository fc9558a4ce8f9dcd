// The picture size asked for with --size: both sides, or one side and the input's aspect ratio.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace ffglrender {

class SizeRequest {
public:
    // "640x360"; "640x" or "x360" keep the input's aspect ratio. Empty for anything else, and for
    // a side of 0 or above 16384.
    static std::optional<SizeRequest> Parse(std::string_view text);

    // Width and height for an input of that size; a side computed from the aspect ratio is
    // rounded and at least 1.
    std::pair<uint32_t, uint32_t> For(uint32_t inputWidth, uint32_t inputHeight) const;

private:
    SizeRequest(std::optional<uint32_t> width, std::optional<uint32_t> height)
        : width(width), height(height) {}

    std::optional<uint32_t> width;
    std::optional<uint32_t> height;
};

} // namespace ffglrender
