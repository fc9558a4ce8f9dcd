#include "ImageFile.h"

#include <png.h>
#include <turbojpeg.h>

#include <array>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace headless {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& reason) {
    throw std::runtime_error(path.string() + ": " + reason);
}

std::vector<unsigned char> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Fail(path, "cannot open the file");
    std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file),
                                     std::istreambuf_iterator<char>()};
    if (file.bad())
        Fail(path, "cannot read the file");
    return bytes;
}

// libpng's simplified interface takes a negative stride for a buffer whose first row is the
// picture's bottom row, which is how Image stores it.
png_int_32 BottomUpStride(const png_image& image) {
    return -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
}

struct JpegHandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};

} // namespace

Image ReadPng(const std::filesystem::path& path) {
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&description, path.c_str()))
        Fail(path, std::string("not a readable PNG: ") + description.message);
    description.format = PNG_FORMAT_RGBA;
    Image image(description.width, description.height);
    if (!png_image_finish_read(&description, nullptr, image.Data(), BottomUpStride(description),
                               nullptr)) {
        const std::string reason = description.message;
        png_image_free(&description);
        Fail(path, "PNG decoding failed: " + reason);
    }
    return image;
}

void WritePng(const Image& image, const std::filesystem::path& path) {
    if (image.Empty())
        Fail(path, "cannot write an empty image");
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = image.Width();
    description.height = image.Height();
    description.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&description, path.c_str(), 0, image.Data(),
                                 BottomUpStride(description), nullptr))
        Fail(path, std::string("PNG writing failed: ") + description.message);
}

Image ReadJpeg(const std::filesystem::path& path) {
    const std::vector<unsigned char> bytes = ReadBytes(path);
    std::unique_ptr<void, JpegHandleDeleter> decoder(tjInitDecompress());
    if (!decoder)
        Fail(path, std::string("cannot start the JPEG decoder: ") + tjGetErrorStr2(nullptr));
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(decoder.get(), bytes.data(), bytes.size(), &width, &height,
                            &subsampling, &colourSpace) != 0)
        Fail(path, std::string("not a readable JPEG: ") + tjGetErrorStr2(decoder.get()));
    Image image(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    // A warning (a slightly damaged stream that still decodes) keeps the picture.
    if (tjDecompress2(decoder.get(), bytes.data(), bytes.size(), image.Data(), width, 0, height,
                      TJPF_RGBA, TJFLAG_BOTTOMUP) != 0 &&
        tjGetErrorCode(decoder.get()) == TJERR_FATAL)
        Fail(path, std::string("JPEG decoding failed: ") + tjGetErrorStr2(decoder.get()));
    return image;
}

ImageFileType DetectImageFileType(const std::filesystem::path& path) {
    constexpr std::array<unsigned char, 8> pngSignature{0x89, 'P',  'N',  'G',
                                                        '\r', '\n', 0x1A, '\n'};
    constexpr std::array<unsigned char, 3> jpegSignature{0xFF, 0xD8, 0xFF};
    std::array<unsigned char, 8> head{};
    std::ifstream file(path, std::ios::binary);
    if (!file)
        Fail(path, "cannot open the file");
    file.read(reinterpret_cast<char*>(head.data()), head.size());
    if (std::memcmp(head.data(), pngSignature.data(), pngSignature.size()) == 0)
        return ImageFileType::Png;
    if (std::memcmp(head.data(), jpegSignature.data(), jpegSignature.size()) == 0)
        return ImageFileType::Jpeg;
    return ImageFileType::Other;
}

Image ReadImage(const std::filesystem::path& path) {
    switch (DetectImageFileType(path)) {
    case ImageFileType::Png:
        return ReadPng(path);
    case ImageFileType::Jpeg:
        return ReadJpeg(path);
    case ImageFileType::Other:
        break;
    }
    Fail(path, "neither a PNG nor a JPEG file");
}

} // namespace headless
