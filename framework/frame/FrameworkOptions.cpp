#include "FrameworkOptions.h"

#include <algorithm>

namespace fx {

MaterialChoice MaterialChoiceAt(int index) {
    using Kind = MaterialChoice::Kind;
    // Labels: "None", "Auto", then one per row.
    if (index <= 0)
        return {Kind::None};
    if (index == 1)
        return {Kind::Auto};
    constexpr int LastRow = static_cast<int>(MaterialRow::Digital);
    return {Kind::Row, static_cast<MaterialRow>(std::min(index - 2, LastRow))};
}

} // namespace fx
