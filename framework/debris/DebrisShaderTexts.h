// The fragment texts of the debris draw and of the binning of pieces into screen tiles: each
// follows the piece view they share, so that both agree on where a piece can show.
#pragma once

#include <string>

namespace fx {

std::string DebrisDrawShader();
std::string DebrisBinsShader();

} // namespace fx
