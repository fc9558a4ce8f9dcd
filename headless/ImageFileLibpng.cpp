// PNG in and out through libpng, JPEG in through TurboJPEG.
#include "ImageFile.h"

#include "ImageFileSupport.h"

#include <png.h>
#include <turbojpeg.h>

#include <memory>
#include <string>
#include <vector>

namespace headless {
namespace {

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
        FailImageFile(path, std::string("not a readable PNG: ") + description.message);
    description.format = PNG_FORMAT_RGBA;
    Image image(description.width, description.height);
    if (!png_image_finish_read(&description, nullptr, image.Data(), BottomUpStride(description),
                               nullptr)) {
        const std::string reason = description.message;
        png_image_free(&description);
        FailImageFile(path, "PNG decoding failed: " + reason);
    }
    return image;
}

void WritePng(const Image& image, const std::filesystem::path& path) {
    if (image.Empty())
        FailImageFile(path, "cannot write an empty image");
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = image.Width();
    description.height = image.Height();
    description.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&description, path.c_str(), 0, image.Data(),
                                 BottomUpStride(description), nullptr))
        FailImageFile(path, std::string("PNG writing failed: ") + description.message);
}

Image ReadJpeg(const std::filesystem::path& path) {
    const std::vector<unsigned char> bytes = ReadFileBytes(path);
    std::unique_ptr<void, JpegHandleDeleter> decoder(tjInitDecompress());
    if (!decoder)
        FailImageFile(path,
                      std::string("cannot start the JPEG decoder: ") + tjGetErrorStr2(nullptr));
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(decoder.get(), bytes.data(), bytes.size(), &width, &height,
                            &subsampling, &colourSpace) != 0)
        FailImageFile(path, std::string("not a readable JPEG: ") + tjGetErrorStr2(decoder.get()));
    Image image(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    // A warning (a slightly damaged stream that still decodes) keeps the picture.
    if (tjDecompress2(decoder.get(), bytes.data(), bytes.size(), image.Data(), width, 0, height,
                      TJPF_RGBA, TJFLAG_BOTTOMUP) != 0 &&
        tjGetErrorCode(decoder.get()) == TJERR_FATAL)
        FailImageFile(path, std::string("JPEG decoding failed: ") + tjGetErrorStr2(decoder.get()));
    return image;
}

} // namespace headless
