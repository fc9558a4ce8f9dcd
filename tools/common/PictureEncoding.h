// Picture files the tools write: PNG with its alpha channel, JPEG, and WebP with alpha.
#pragma once

#include "Image.h"
#include "PngEncoding.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace toolsupport {

enum class PictureFormat { Png, Jpeg, Webp };

// ".png", ".jpg", ".jpeg" or ".webp" in any letter case; empty for any other extension.
std::optional<PictureFormat> PictureFormatOf(std::string_view extension);

// For JPEG and WebP when the user gives none.
constexpr int defaultPictureQuality = 90;

struct PictureSettings {
    PictureFormat format = PictureFormat::Png;
    // JPEG and WebP, 1 to 100.
    int quality = defaultPictureQuality;
    // PNG, the zlib level 0 to 9.
    int pngCompression = defaultPngCompression;
};

// The file's bytes. JPEG keeps no alpha: the straight colours are written as they are, as in a
// video. Throws ToolError (render failed) when the encoder fails.
std::vector<uint8_t> EncodePicture(const headless::Image& picture, const PictureSettings& settings);

} // namespace toolsupport
