// The host shows float parameters as "%f" text in a small buffer that the plugin owns; the host
// copies the text before its next request.
#pragma once

#include <array>

using DisplayTextBuffer = std::array<char, 16>;

// Formats value with "%f" and keeps its first 15 characters, NUL-terminated; answers the buffer.
const char* FormatDisplayValue(double value, DisplayTextBuffer& buffer);
