/*
 * Encodes a picture into the bytes of a PNG, JPEG or WebP file held in memory. EncodePicture
 * chooses by settings.format; the JPEG and WebP functions copy the library's buffer into a vector
 * and release it with that library's own call, while PNG goes to EncodePng. Image rows run from
 * the bottom up, which JPEG handles with a flag and WebP with a flipped copy.
 */
#include "PictureEncoding.h"

#include "ToolError.h"

#include <turbojpeg.h>
#include <webp/encode.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

namespace toolsupport {
namespace {

[[noreturn]] void Fail(const std::string& reason) {
    throw ToolError(ExitCode::RenderFailed, reason);
}

struct JpegHandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// JPEG keeps full colour resolution at high qualities, where halved chroma would be the largest
// loss left.
constexpr int fullChromaQuality = 90;

std::vector<uint8_t> EncodeJpeg(const headless::Image& picture, int quality) {
    // The smart pointer destroys the encoder on each way out, including when Fail throws.
    std::unique_ptr<void, JpegHandleDeleter> encoder(tjInitCompress());
    if (!encoder)
        Fail(std::string("cannot start the JPEG encoder: ") + tjGetErrorStr2(nullptr));
    // Starting from null lets TurboJPEG allocate the output, which must then be released with
    // tjFree.
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    // Quality 90, also the default, keeps full chroma; 89 halves it in both directions.
    const int subsampling = quality >= fullChromaQuality ? TJSAMP_444 : TJSAMP_420;
    // The pitch of 0 means that rows follow each other without padding.
    if (tjCompress2(encoder.get(), picture.Data(), static_cast<int>(picture.Width()), 0,
                    static_cast<int>(picture.Height()), TJPF_RGBA, &bytes, &size, subsampling,
                    quality, TJFLAG_BOTTOMUP) != 0) {
        // Freed before Fail, which throws and would otherwise leak the buffer.
        tjFree(bytes);
        Fail(std::string("JPEG encoding failed: ") + tjGetErrorStr2(encoder.get()));
    }
    std::vector<uint8_t> file(bytes, bytes + size);
    tjFree(bytes);
    return file;
}

std::vector<uint8_t> EncodeWebp(const headless::Image& picture, int quality) {
    // WebP takes rows from the top.
    std::vector<uint8_t> topDown(picture.ByteSize());
    const size_t rowBytes = picture.RowBytes();
    // With a height of 3, output row 0 is copied from picture row 2.
    for (uint32_t row = 0; row < picture.Height(); ++row)
        std::memcpy(topDown.data() + row * rowBytes,
                    picture.Data() + (picture.Height() - 1 - row) * rowBytes, rowBytes);
    uint8_t* bytes = nullptr;
    const size_t size = WebPEncodeRGBA(
        topDown.data(), static_cast<int>(picture.Width()), static_cast<int>(picture.Height()),
        static_cast<int>(rowBytes), static_cast<float>(quality), &bytes);
    // The encoder reports failure only as a size of 0, without a reason.
    if (size == 0) {
        WebPFree(bytes);
        Fail("WebP encoding failed (sides up to 16383 pixels)");
    }
    std::vector<uint8_t> file(bytes, bytes + size);
    WebPFree(bytes);
    return file;
}

} // namespace

// The dot is part of the comparison, so "png" without it gives no format.
std::optional<PictureFormat> PictureFormatOf(std::string_view extension) {
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == ".png")
        return PictureFormat::Png;
    if (lower == ".jpg" || lower == ".jpeg")
        return PictureFormat::Jpeg;
    if (lower == ".webp")
        return PictureFormat::Webp;
    return std::nullopt;
}

std::vector<uint8_t> EncodePicture(const headless::Image& picture,
                                   const PictureSettings& settings) {
    switch (settings.format) {
    case PictureFormat::Jpeg:
        return EncodeJpeg(picture, settings.quality);
    case PictureFormat::Webp:
        return EncodeWebp(picture, settings.quality);
    case PictureFormat::Png:
        // Leaves the switch for the PNG return below, so the function ends in a return whatever
        // the format holds.
        break;
    }
    return EncodePng(picture, settings.pngCompression);
}

} // namespace toolsupport
