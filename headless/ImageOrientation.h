// A picture turned from how its file stores it into how it is meant to be seen.
#pragma once

#include "Image.h"

namespace headless {

// stored turned and mirrored as its EXIF orientation (1 to 8) says; sides are exchanged for 5 to
// 8. Any other number leaves it as it is.
Image Upright(Image stored, int exifOrientation);

} // namespace headless
