// Image files: PNG in and out, JPEG in; through libpng and TurboJPEG on Linux, the stb codecs on
// Windows. Every failure throws std::runtime_error naming the file and the reason.
#pragma once

#include "Image.h"

#include <filesystem>
#include <string>
#include <vector>

namespace headless {

// ReadPng and ReadJpeg give the pixels as the file stores them; ReadImage turns them upright.

// Any PNG: palette, grey, with or without alpha, 8 or 16 bits per channel. A file without a
// gamma chunk is taken as sRGB whatever its bit depth, so 16-bit samples are scaled to 8 bits,
// not read as linear light; a file with one is converted to sRGB.
Image ReadPng(const std::filesystem::path& path);
void WritePng(const Image& image, const std::filesystem::path& path);
// The PNG file's bytes.
std::vector<unsigned char> EncodePng(const Image& image);
// damage, when given, receives the decoder's warning for a damaged file that still decodes (a
// truncated one is filled with grey), and is cleared otherwise.
Image ReadJpeg(const std::filesystem::path& path, std::string* damage = nullptr);

struct ImageSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

// A PNG's or JPEG's size as its header states it (before any EXIF orientation exchanges the
// sides), without decoding the picture: for refusing a picture too large to hold before memory
// is set aside for it.
ImageSize ReadImageSize(const std::filesystem::path& path);

enum class ImageFileType { Png, Jpeg, Other };

// Told by the file's first bytes rather than its name.
ImageFileType DetectImageFileType(const std::filesystem::path& path);

// PNG or JPEG, told apart by DetectImageFileType, turned upright as its EXIF orientation says;
// damage as for ReadJpeg.
Image ReadImage(const std::filesystem::path& path, std::string* damage = nullptr);

} // namespace headless
