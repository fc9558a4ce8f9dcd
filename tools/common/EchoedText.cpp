#include "EchoedText.h"

#include "Utf8Prefix.h"

namespace toolsupport {
namespace {

// Long enough for any name or value a user types, short enough that a message stays one line.
constexpr size_t longestEcho = 60;

bool IsControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

} // namespace

std::string Echoed(std::string_view text) {
    const std::string_view shown = Utf8Prefix(text, longestEcho);
    std::string echoed;
    for (const char c : shown)
        echoed.push_back(IsControl(static_cast<unsigned char>(c)) ? '?' : c);
    if (shown.size() < text.size())
        echoed += "...";
    return echoed;
}

} // namespace toolsupport
