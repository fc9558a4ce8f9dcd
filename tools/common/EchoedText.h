// A text from a file or the command line repeated in a message, made safe for a one-line
// message on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace toolsupport {

// At most about 60 bytes of text (a longer one cut with "..." before a character's first byte),
// with every control character shown as '?'.
std::string Echoed(std::string_view text);

} // namespace toolsupport
