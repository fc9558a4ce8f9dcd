/*
 * Resamples RGBA pictures with stb_image_resize, and hands back a copy without filtering when the
 * size already matches.
 */
#include "PictureScaling.h"

#include "ToolError.h"

#include <stb_image_resize.h>

namespace ffglrender {

headless::Image Scaled(const headless::Image& picture, uint32_t width, uint32_t height) {
    if (picture.Width() == width && picture.Height() == height)
        return picture;
    headless::Image scaled(width, height);
    // Channels count from 0, so alpha is the last of the four. The zero strides mean rows packed
    // without gaps, and a result of 0 means failure.
    constexpr int alphaChannel = 3;
    // Rows run from the bottom in both pictures; the filter does not care which way.
    if (stbir_resize_uint8_srgb(picture.Data(), static_cast<int>(picture.Width()),
                                static_cast<int>(picture.Height()), 0, scaled.Data(),
                                static_cast<int>(width), static_cast<int>(height), 0, 4,
                                alphaChannel, 0) == 0)
        throw toolsupport::ToolError(toolsupport::ExitCode::RenderFailed,
                                     "cannot scale a picture to " + std::to_string(width) + "x" +
                                         std::to_string(height));
    return scaled;
}

} // namespace ffglrender
