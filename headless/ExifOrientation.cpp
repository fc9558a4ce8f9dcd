/*
 * Finds the EXIF block in a JPEG or PNG stream and reads the orientation from its first directory.
 * ReadExifOrientation picks the walker by file type; the walker steps through segments or chunks
 * and hands back the raw TIFF bytes, which ExifOrientation parses. Failure travels as an empty
 * vector: a short read, a malformed segment or an absent block gives no bytes, and no bytes give
 * exifUpright.
 */
#include "ExifOrientation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace headless {
namespace {

// count bytes of the file, or none when it ends first.
std::vector<unsigned char> ReadBytes(std::istream& file, size_t count) {
    std::vector<unsigned char> bytes(count);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    // A short read gives an empty vector, never a partial one, so a non-empty result holds all
    // count bytes.
    if (static_cast<size_t>(file.gcount()) != count)
        bytes.clear();
    return bytes;
}

// JPEG and PNG store numbers big-endian, TIFF as its header says.
uint32_t Unsigned(const unsigned char* bytes, size_t count, bool bigEndian = true) {
    uint32_t value = 0;
    // Big-endian bytes 01 12 give 1 << 8 | 0x12 = 0x0112; little-endian order stores the same
    // value as 12 01. At most four bytes fit.
    for (size_t i = 0; i < count; ++i)
        value |= uint32_t{bytes[i]} << 8 * (bigEndian ? count - 1 - i : i);
    return value;
}

std::vector<unsigned char> JpegExifBlock(std::istream& file) {
    constexpr unsigned char startOfScan = 0xDA;
    constexpr unsigned char endOfImage = 0xD9;
    constexpr unsigned char app1 = 0xE1;
    constexpr std::array<unsigned char, 6> exifName{'E', 'x', 'i', 'f', 0, 0};
    file.seekg(2);
    // Segments up to the picture data, where APP1 must come.
    for (;;) {
        std::vector<unsigned char> marker = ReadBytes(file, 2);
        if (marker.empty() || marker[0] != 0xFF)
            return {};
        // Fill bytes may stand before a marker.
        while (marker[1] == 0xFF && file.read(reinterpret_cast<char*>(&marker[1]), 1)) {
        }
        if (marker[1] == startOfScan || marker[1] == endOfImage)
            return {};
        const std::vector<unsigned char> length = ReadBytes(file, 2);
        // The length counts its own two bytes, so 00 10 means 14 bytes of payload; below 2 the
        // subtraction would wrap to a huge size.
        if (length.empty() || Unsigned(length.data(), 2) < 2)
            return {};
        const size_t payloadSize = Unsigned(length.data(), 2) - 2;
        if (marker[1] != app1) {
            file.seekg(static_cast<std::streamoff>(payloadSize), std::ios::cur);
            continue;
        }
        // APP1 may carry something other than EXIF, such as XMP; its payload is then already
        // consumed and the loop goes on with the next marker.
        std::vector<unsigned char> payload = ReadBytes(file, payloadSize);
        if (payload.size() >= exifName.size() &&
            std::equal(exifName.begin(), exifName.end(), payload.begin()))
            return {payload.begin() + exifName.size(), payload.end()};
    }
}

std::vector<unsigned char> PngExifBlock(std::istream& file) {
    // All a JPEG segment can hold; the first directory comes early in any block.
    constexpr size_t largestExifRead = 65535;
    file.seekg(8);
    // Chunks up to the picture data, before which eXIf must come.
    for (;;) {
        // Four bytes of length, which covers the data only, then four of type: a 13-byte IHDR is
        // passed by skipping 17.
        const std::vector<unsigned char> header = ReadBytes(file, 8);
        if (header.empty())
            return {};
        const uint32_t length = Unsigned(header.data(), 4);
        const char* type = reinterpret_cast<const char*>(header.data() + 4);
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            return {};
        if (std::memcmp(type, "eXIf", 4) == 0)
            return ReadBytes(file, std::min<size_t>(length, largestExifRead));
        // The data and the CRC.
        file.seekg(static_cast<std::streamoff>(length) + 4, std::ios::cur);
    }
}

} // namespace

int ExifOrientation(const std::vector<unsigned char>& tiff) {
    constexpr uint16_t tiffMagic = 42;
    constexpr uint16_t orientationTag = 0x0112;
    constexpr uint16_t tiffShort = 3;
    if (tiff.size() < 8)
        return exifUpright;
    const bool bigEndian = tiff[0] == 'M' && tiff[1] == 'M';
    if (!bigEndian && !(tiff[0] == 'I' && tiff[1] == 'I'))
        return exifUpright;
    const auto number = [&](uint64_t at, size_t count) {
        return Unsigned(tiff.data() + at, count, bigEndian);
    };
    if (number(2, 2) != tiffMagic)
        return exifUpright;
    // Held in 64 bits, so that an offset near the 32-bit limit cannot wrap round and pass the
    // bounds checks.
    const uint64_t directory = number(4, 4);
    if (directory + 2 > tiff.size())
        return exifUpright;
    constexpr size_t entrySize = 12;
    const uint32_t entries = number(directory, 2);
    for (uint32_t entry = 0; entry < entries; ++entry) {
        // With the directory at 8, entry 0 starts at 10 and entry 1 at 22. A directory cut short
        // is searched as far as whole entries reach.
        const uint64_t at = directory + 2 + uint64_t{entry} * entrySize;
        if (at + entrySize > tiff.size())
            break;
        if (number(at, 2) != orientationTag)
            continue;
        // One SHORT, held in the first two bytes of the value field.
        if (number(at + 2, 2) != tiffShort || number(at + 4, 4) != 1)
            return exifUpright;
        const uint32_t orientation = number(at + 8, 2);
        return orientation >= 1 && orientation <= 8 ? static_cast<int>(orientation) : exifUpright;
    }
    return exifUpright;
}

int ReadExifOrientation(const std::filesystem::path& path, ImageFileType type) {
    // When the file cannot be opened, the reads come up short and the answer is exifUpright.
    std::ifstream file(path, std::ios::binary);
    switch (type) {
    case ImageFileType::Jpeg:
        return ExifOrientation(JpegExifBlock(file));
    case ImageFileType::Png:
        return ExifOrientation(PngExifBlock(file));
    case ImageFileType::Other:
        break;
    }
    return exifUpright;
}

} // namespace headless
