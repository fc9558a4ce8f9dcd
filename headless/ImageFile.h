// Image files: PNG in and out, JPEG in; through libpng and TurboJPEG on Linux, the stb codecs on
// Windows. Every failure throws std::runtime_error naming the file and the reason.
#pragma once

#include "Image.h"

#include <filesystem>

namespace headless {

Image ReadPng(const std::filesystem::path& path);
void WritePng(const Image& image, const std::filesystem::path& path);
Image ReadJpeg(const std::filesystem::path& path);

enum class ImageFileType { Png, Jpeg, Other };

// Told by the file's first bytes rather than its name.
ImageFileType DetectImageFileType(const std::filesystem::path& path);

// PNG or JPEG, told apart by DetectImageFileType.
Image ReadImage(const std::filesystem::path& path);

} // namespace headless
