// Image files through the stb single-file codecs, for platforms without libpng and TurboJPEG
// (the Windows test host); the Linux build tests them against libpng. Failures throw
// std::runtime_error naming the file and the reason.
#pragma once

#include "Image.h"
#include "ImageFile.h"

#include <filesystem>

namespace headless::stbimage {

// A PNG or JPEG file, 8 bits per channel (16-bit PNGs are rounded), rows bottom first.
Image Read(const std::filesystem::path& path);
// The size a PNG's or JPEG's header states, without decoding it.
ImageSize ReadSize(const std::filesystem::path& path);
void WritePng(const Image& image, const std::filesystem::path& path);

} // namespace headless::stbimage
