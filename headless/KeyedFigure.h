// A keyed figure for pictures in which a body moves: an upright oval with a grey photo-like texture
// fixed to it, over transparency. An alpha key finds it, and so does a luma key at the usual
// threshold, as its grey never falls below 0.15 and the background is transparent.
#pragma once

#include "Image.h"

#include <cstdint>

namespace headless {

struct FigureSample {
    // Straight, 0.15..0.85.
    double grey = 0.0;
    double alpha = 0.0;
};

// The figure in a frame frameHeight pixels high, at the point dx, dy pixels from the body's centre;
// the body's size follows the frame height, detail is the size in pixels of a feature of its
// texture.
FigureSample KeyedFigureAt(double dx, double dy, double frameHeight, double detail);

// The figure centred at (centreX, height / 2) in a width x height picture, premultiplied.
Image MakeKeyedFigure(uint32_t width, uint32_t height, double centreX, double detail);

// Half the body's width in a frame frameHeight pixels high; the soft edge is one pixel inside it.
double KeyedFigureHalfWidth(double frameHeight);

} // namespace headless
