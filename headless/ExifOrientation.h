// The orientation a picture file's EXIF block states (tag 0x0112 of its first directory): how the
// stored rows and columns turn into the picture as it is meant to be seen. Cameras store a
// portrait photograph sideways and say so there.
#pragma once

#include "ImageFile.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace headless {

// Stored as it is meant to be seen.
constexpr int exifUpright = 1;

// 1 to 8 as EXIF numbers them, from a TIFF-structured EXIF block ("II*\0" or "MM\0*" first);
// exifUpright when the block states none, a value outside that range, or cannot be read.
int ExifOrientation(const std::vector<unsigned char>& tiff);

// The orientation of a JPEG's APP1 "Exif" segment or a PNG's eXIf chunk; exifUpright for a file
// without one and for the other types.
int ReadExifOrientation(const std::filesystem::path& path, ImageFileType type);

} // namespace headless
