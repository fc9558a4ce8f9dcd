// A JPEG file's bytes for tests that read JPEGs.
#pragma once

#include <vector>

namespace headlesstest {

// Top half white, bottom half black, encoded top row first as every JPEG is; quality 100
// without chroma subsampling. Empty when TurboJPEG fails.
std::vector<unsigned char> TwoBandJpeg(int width, int height);

} // namespace headlesstest
