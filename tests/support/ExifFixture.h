// EXIF orientation blocks for test pictures, as cameras write them.
#pragma once

#include <cstdint>
#include <vector>

namespace testsupport {

// A TIFF-structured EXIF block whose first directory holds one entry: the orientation, a SHORT.
std::vector<unsigned char> ExifOrientationBlock(uint16_t orientation, bool bigEndian);

// jpeg with an APP1 "Exif" segment holding block after its first segment (the JFIF APP0 of what
// TurboJPEG and ffmpeg write), so that a reader must step over one segment to find it.
std::vector<unsigned char> WithExifSegment(const std::vector<unsigned char>& jpeg,
                                           const std::vector<unsigned char>& block);

} // namespace testsupport
