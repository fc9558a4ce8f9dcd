/*
 * Tells PNG from JPEG by the leading bytes, has the matching decoder read the pixels as stored,
 * and turns them upright by the file's EXIF orientation. The type is detected once in ReadImage
 * and then steers both the choice of decoder and the EXIF lookup. A file of neither kind ends in
 * an exception.
 */
#include "ImageFile.h"

#include "ExifOrientation.h"
#include "ImageFileSupport.h"
#include "ImageOrientation.h"

#include <array>
#include <cstring>
#include <fstream>

namespace headless {

ImageFileType DetectImageFileType(const std::filesystem::path& path) {
    constexpr std::array<unsigned char, 8> pngSignature{0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1A, '\n'};
    constexpr std::array<unsigned char, 3> jpegSignature{0xFF, 0xD8, 0xFF};
    std::array<unsigned char, 8> head{};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        FailImageFile(path, "cannot open the file");
    // A file shorter than eight bytes leaves the rest of head zero. No signature byte is zero, so
    // an empty file comes out as Other instead of failing here.
    file.read(reinterpret_cast<char*>(head.data()), head.size());
    if (std::memcmp(head.data(), pngSignature.data(), pngSignature.size()) == 0)
        return ImageFileType::Png;
    if (std::memcmp(head.data(), jpegSignature.data(), jpegSignature.size()) == 0)
        return ImageFileType::Jpeg;
    return ImageFileType::Other;
}

namespace {

Image ReadStoredImage(const std::filesystem::path& path, ImageFileType type, std::string* damage) {
    switch (type) {
    case ImageFileType::Png:
        // ReadPng reports no damage, so text left from an earlier read is cleared here.
        if (damage != nullptr)
            damage->clear();
        return ReadPng(path);
    case ImageFileType::Jpeg:
        return ReadJpeg(path, damage);
    case ImageFileType::Other:
        break;
    }
    FailImageFile(path, "neither a PNG nor a JPEG file");
}

} // namespace

Image ReadImage(const std::filesystem::path& path, std::string* damage) {
    const ImageFileType type = DetectImageFileType(path);
    return Upright(ReadStoredImage(path, type, damage), ReadExifOrientation(path, type));
}

} // namespace headless
