// The image file functions where libpng and TurboJPEG are not at hand (Windows): stb decodes and
// encodes, after the format is told by content as on Linux.
#include "ImageFile.h"

#include "ImageFileSupport.h"
#include "StbImageFile.h"

namespace headless {

Image ReadPng(const std::filesystem::path& path) {
    if (DetectImageFileType(path) != ImageFileType::Png)
        FailImageFile(path, "not a readable PNG: no PNG signature");
    return stbimage::Read(path);
}

void WritePng(const Image& image, const std::filesystem::path& path) {
    stbimage::WritePng(image, path);
}

ImageSize ReadImageSize(const std::filesystem::path& path) {
    return stbimage::ReadSize(path);
}

// stb tells no damage apart from failure.
Image ReadJpeg(const std::filesystem::path& path, std::string* damage) {
    if (DetectImageFileType(path) != ImageFileType::Jpeg)
        FailImageFile(path, "not a readable JPEG: no JPEG marker");
    if (damage != nullptr)
        damage->clear();
    return stbimage::Read(path);
}

} // namespace headless
