#include "DisplayText.h"

#include <algorithm>
#include <cstdio>

const char* FormatDisplayValue(double value, DisplayTextBuffer& buffer) {
    // "%f" of a large float runs to dozens of digits before the point.
    char formatted[512];
    const int length = std::snprintf(formatted, sizeof formatted, "%f", value);
    buffer.fill('\0');
    const size_t kept = std::min<size_t>(length > 0 ? length : 0, buffer.size() - 1);
    std::copy_n(formatted, kept, buffer.begin());
    return buffer.data();
}
