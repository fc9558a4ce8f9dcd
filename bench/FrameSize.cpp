/*
 * Turns a typed list of frame sizes into FrameSize values and a size back into text.
 * ParseFrameSizes cuts the list at its commas, ParseFrameSize cuts an entry at its x, and
 * ParseSide admits or refuses a side. The first bad entry throws, so a caller gets the whole list
 * or nothing.
 */
#include "FrameSize.h"

#include "NumberText.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace bench {
namespace {

constexpr uint32_t LargestSide = 16384;

std::optional<uint32_t> ParseSide(std::string_view text) {
    const std::optional<uint32_t> value = toolsupport::ParseExact<uint32_t>(text);
    if (!value || *value == 0 || *value > LargestSide)
        return std::nullopt;
    return value;
}

FrameSize ParseFrameSize(std::string_view text) {
    // The first x splits the entry, so 640x360x2 hands "360x2" to ParseSide as the height.
    const size_t cross = text.find('x');
    const std::optional<uint32_t> width =
        cross == std::string_view::npos ? std::nullopt : ParseSide(text.substr(0, cross));
    const std::optional<uint32_t> height =
        cross == std::string_view::npos ? std::nullopt : ParseSide(text.substr(cross + 1));
    if (!width || !height)
        throw std::invalid_argument("\"" + std::string(text) +
                                    "\" is not a size; expected WIDTHxHEIGHT, each side 1 to " +
                                    std::to_string(LargestSide));
    return {*width, *height};
}

} // namespace

std::string Describe(FrameSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::vector<FrameSize> ParseFrameSizes(std::string_view text) {
    std::vector<FrameSize> sizes;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // Without a further comma the count is huge and substr stops at the end of the text. After
        // a trailing comma the entry is empty, has no x and is refused.
        const std::string_view entry = text.substr(start, comma - start);
        const FrameSize size = ParseFrameSize(entry);
        if (std::find(sizes.begin(), sizes.end(), size) != sizes.end())
            throw std::invalid_argument(Describe(size) + " is listed twice");
        sizes.push_back(size);
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return sizes;
}

} // namespace bench
