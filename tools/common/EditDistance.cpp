#include "EditDistance.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace toolsupport {

size_t EditDistance(std::string_view from, std::string_view to) {
    // One row of the classic table at a time: previous[j] is the distance between the first i
    // characters of from and the first j characters of to.
    std::vector<size_t> previous(to.size() + 1);
    std::iota(previous.begin(), previous.end(), size_t{0});
    std::vector<size_t> current(to.size() + 1);
    for (size_t i = 1; i <= from.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= to.size(); ++j) {
            const size_t substitution = previous[j - 1] + (from[i - 1] == to[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[to.size()];
}

} // namespace toolsupport
