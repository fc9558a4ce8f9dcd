// Between straight alpha, as picture and video files store colour, and premultiplied alpha, as
// the plugin takes its input and gives its output.
#pragma once

#include "Image.h"

namespace toolsupport {

// Each colour channel times alpha / 255, rounded to the nearest step.
headless::Image Premultiplied(headless::Image picture);

// Each colour channel times 255 / alpha, rounded and limited to 255; a pixel with alpha 0
// becomes transparent black. Exact for opaque pixels, and for a premultiplied picture that
// Premultiplied made from straight colours that survive the division (alpha 255 or 0, or
// colours that are multiples of 255 / alpha).
headless::Image Unpremultiplied(headless::Image picture);

} // namespace toolsupport
