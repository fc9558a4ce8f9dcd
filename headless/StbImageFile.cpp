/*
 * Reads PNG and JPEG files and writes PNG files by running stb on memory buffers, while file
 * access stays outside stb. Both readers load the whole file first; Read then decodes to four
 * channels and flips the rows into an Image, and WritePng flips them back before encoding.
 */
#include "StbImageFile.h"

#include "ImageFileSupport.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Decoders for what hosts feed plugins only; the others stay out of the binary.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace headless::stbimage {
namespace {

// Lets unique_ptr release stb's buffer with stb's own function, also when creating the Image
// throws.
struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// stb keeps rows top first, Image bottom first.
void CopyFlipped(const uint8_t* from, uint8_t* to, uint32_t width, uint32_t height) {
    // Rows are packed at four bytes a pixel, so 5 pixels take 20 bytes. With a height of 3, row 0
    // goes to row 2 and row 1 stays in place; the same copy therefore serves both directions. The
    // buffers must not overlap, because memcpy is used.
    const size_t rowBytes = size_t{width} * 4;
    for (uint32_t row = 0; row < height; ++row)
        std::memcpy(to + (height - 1 - row) * rowBytes, from + row * rowBytes, rowBytes);
}

// The callback stb hands encoded bytes to; context is the vector given to stbi_write_png_to_func.
// Appending keeps the earlier bytes if the output comes in several pieces.
void AppendBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* first = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), first, first + size);
}

std::vector<unsigned char> ReadBytesForStb(const std::filesystem::path& path) {
    std::vector<unsigned char> bytes = ReadFileBytes(path);
    // stb takes the length as an int, so this check is what makes the callers' casts of
    // bytes.size() keep their value.
    if (bytes.size() > size_t{INT_MAX})
        FailImageFile(path, "the file is too large");
    return bytes;
}

} // namespace

ImageSize ReadSize(const std::filesystem::path& path) {
    const std::vector<unsigned char> bytes = ReadBytesForStb(path);
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height,
                              &channels) == 0)
        FailImageFile(path, std::string("not a readable PNG or JPEG: ") + stbi_failure_reason());
    return {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
}

Image Read(const std::filesystem::path& path) {
    const std::vector<unsigned char> bytes = ReadBytesForStb(path);
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 asks for four channels whatever the file holds, as CopyFlipped needs; channels
    // receives the file's own count and is not used.
    const std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_from_memory(
        bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4));
    if (!pixels)
        FailImageFile(path, std::string("not a readable PNG or JPEG: ") + stbi_failure_reason());
    Image image(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    CopyFlipped(pixels.get(), image.Data(), image.Width(), image.Height());
    return image;
}

void WritePng(const Image& image, const std::filesystem::path& path) {
    if (image.Empty())
        FailImageFile(path, "cannot write an empty image");
    std::vector<uint8_t> topFirst(image.ByteSize());
    CopyFlipped(image.Data(), topFirst.data(), image.Width(), image.Height());
    // The PNG is encoded completely in memory before the file is opened, so a failed encoding
    // leaves an existing file untouched.
    std::vector<unsigned char> encoded;
    if (!stbi_write_png_to_func(&AppendBytes, &encoded, static_cast<int>(image.Width()),
                                static_cast<int>(image.Height()), 4, topFirst.data(),
                                static_cast<int>(image.RowBytes())))
        FailImageFile(path, "PNG encoding failed");
    std::ofstream file(path, std::ios::binary);
    if (!file)
        FailImageFile(path, "cannot create the file");
    file.write(reinterpret_cast<const char*>(encoded.data()),
               static_cast<std::streamsize>(encoded.size()));
    // Closing flushes what the stream still buffers, so the check comes afterwards to catch errors
    // that appear only then, such as a full disk.
    file.close();
    if (!file)
        FailImageFile(path, "cannot write the file");
}

} // namespace headless::stbimage
