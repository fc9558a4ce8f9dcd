/*
 * Shortens UTF-8 text to a byte limit, moving the cut back while it would land on a continuation
 * byte.
 */
#include "Utf8Prefix.h"

namespace toolsupport {

std::string_view Utf8Prefix(std::string_view text, size_t bytes) {
    if (bytes >= text.size())
        return text;
    // Continuation bytes are 10xxxxxx.
    while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    return text.substr(0, bytes);
}

} // namespace toolsupport
