// The start of a UTF-8 text within a number of bytes, for names and messages that must be short.
#pragma once

#include <cstddef>
#include <string_view>

namespace toolsupport {

// At most bytes of text, cut before a character's first byte rather than inside a character.
std::string_view Utf8Prefix(std::string_view text, size_t bytes);

} // namespace toolsupport
