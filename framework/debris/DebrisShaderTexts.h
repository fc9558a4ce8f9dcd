// The fragment texts of the debris draw, its base and the binning of pieces into screen tiles: each
// follows the piece view they share, so that the draw and the bins agree on where a piece can
// show, and the draw and its base on the colour where none does.
#pragma once

#include "debris/DebrisShape.h"

#include <string>

namespace fx {

// A draw variant is keyed by the one shape it draws: the other shapes' code is left out.
// For the log: "debris shape 6".
std::string Describe(DebrisShape variant);

// The draw for every shape, chosen by its mShape uniform.
std::string DebrisDrawShader();
// The draw with mShape pinned to the variant's shape.
std::string DebrisDrawShader(DebrisShape variant);
// The draw's picture where no piece shows, over the whole viewport before the draw's tiles.
std::string DebrisBaseShader();
std::string DebrisBinsShader();

} // namespace fx
