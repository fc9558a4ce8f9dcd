/*
 * Fills an RGB buffer with two bands and compresses it in memory with TurboJPEG.
 */
#include "TwoBandJpeg.h"

#include <turbojpeg.h>

#include <cstddef>

namespace headlesstest {

std::vector<unsigned char> TwoBandJpeg(int width, int height) {
    std::vector<unsigned char> rgb(std::size_t(width) * height * 3);
    // The division rounds down, so an odd height gives the extra row to black: of 5 rows, 0 and 1
    // are white.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                rgb[(std::size_t(y) * width + x) * 3 + c] = y < height / 2 ? 255 : 0;
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int result = tjCompress2(encoder, rgb.data(), width, 0, height, TJPF_RGB, &jpeg, &size,
                                   TJSAMP_444, 100, 0);
    std::vector<unsigned char> bytes;
    if (result == 0)
        bytes.assign(jpeg, jpeg + size);
    // TurboJPEG allocated this buffer, so it must free it, after the bytes are copied.
    tjFree(jpeg);
    tjDestroy(encoder);
    return bytes;
}

} // namespace headlesstest
