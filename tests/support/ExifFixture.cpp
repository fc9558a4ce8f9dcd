#include "ExifFixture.h"

#include <cstddef>

namespace testsupport {
namespace {

void Append(std::vector<unsigned char>& bytes, uint32_t value, size_t count, bool bigEndian) {
    for (size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> 8 * (bigEndian ? count - 1 - i : i)));
}

} // namespace

std::vector<unsigned char> ExifOrientationBlock(uint16_t orientation, bool bigEndian) {
    std::vector<unsigned char> block;
    const unsigned char order = bigEndian ? 'M' : 'I';
    block.push_back(order);
    block.push_back(order);
    Append(block, 42, 2, bigEndian);
    Append(block, 8, 4, bigEndian); // the first directory, right after this header
    Append(block, 1, 2, bigEndian); // entries
    Append(block, 0x0112, 2, bigEndian);
    Append(block, 3, 2, bigEndian); // SHORT
    Append(block, 1, 4, bigEndian); // one value
    Append(block, orientation, 2, bigEndian);
    Append(block, 0, 2, bigEndian); // the rest of the value field
    Append(block, 0, 4, bigEndian); // no next directory
    return block;
}

std::vector<unsigned char> WithExifSegment(const std::vector<unsigned char>& jpeg,
                                           const std::vector<unsigned char>& block) {
    // After the start marker, the first segment's marker and its length, which counts itself.
    const size_t firstSegmentEnd = 4 + (size_t{jpeg.at(4)} << 8 | jpeg.at(5));
    std::vector<unsigned char> segment{0xFF, 0xE1};
    const std::vector<unsigned char> name{'E', 'x', 'i', 'f', 0, 0};
    Append(segment, static_cast<uint32_t>(2 + name.size() + block.size()), 2, true);
    segment.insert(segment.end(), name.begin(), name.end());
    segment.insert(segment.end(), block.begin(), block.end());
    std::vector<unsigned char> result(jpeg.begin(), jpeg.begin() + firstSegmentEnd);
    result.insert(result.end(), segment.begin(), segment.end());
    result.insert(result.end(), jpeg.begin() + firstSegmentEnd, jpeg.end());
    return result;
}

} // namespace testsupport
