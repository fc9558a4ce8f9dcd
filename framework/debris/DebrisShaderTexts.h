// The fragment texts of the debris draw and of the binning of pieces into screen tiles: each
// follows the piece view they share, so that both agree on where a piece can show.
#pragma once

#include <string>

namespace fx {

// A draw variant for the pieces of one shape (DebrisMaterial::shape): the other shapes' code is
// left out.
struct DebrisShape {
    int shape = 0;

    friend bool operator==(DebrisShape a, DebrisShape b) { return a.shape == b.shape; }
};

// For the log: "debris shape 6".
std::string Describe(DebrisShape variant);

// The draw for every shape, chosen by its mShape uniform.
std::string DebrisDrawShader();
// The draw with mShape pinned to the variant's shape.
std::string DebrisDrawShader(DebrisShape variant);
std::string DebrisBinsShader();

} // namespace fx
