// Several renders of one picture side by side in a grid, each with a label under it, for choosing
// a setting at a glance.
#pragma once

#include "Image.h"
#include "LabelFont.h"

#include <string>
#include <vector>

namespace ffglrender {

// cells: pictures of one size, in reading order; labels: one per cell. The grid has as many
// columns as the square root of the count rounded up, and the sheet is opaque: translucent
// pictures are shown over its dark background. Without a font the labels are left out.
headless::Image ContactSheet(const std::vector<headless::Image>& cells,
                             const std::vector<std::string>& labels, const LabelFont* font);

} // namespace ffglrender
