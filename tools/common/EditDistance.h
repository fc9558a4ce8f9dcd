// How far apart two texts are, for suggesting what a user probably meant.
#pragma once

#include <cstddef>
#include <string_view>

namespace toolsupport {

// Levenshtein distance: the fewest single-character insertions, deletions and substitutions
// that turn one text into the other. Bytes are compared as they are.
size_t EditDistance(std::string_view from, std::string_view to);

} // namespace toolsupport
