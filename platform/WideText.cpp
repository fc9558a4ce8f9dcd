/*
 * Each conversion calls the Windows API twice: once with no buffer to learn the length needed,
 * then again to fill a string of exactly that length. Lengths are passed explicitly, so the input
 * needs no terminating zero.
 */
#include "WideText.h"

#if defined(_WIN32)

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <climits>

namespace {

int ClampedLength(size_t length) {
    // The API takes int lengths; longer text is cut at INT_MAX units instead of wrapping to a
    // negative count.
    return length > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

std::wstring Widen(UINT codePage, DWORD flags, std::string_view text) {
    const int length = ClampedLength(text.size());
    const int needed = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
    if (needed <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    MultiByteToWideChar(codePage, flags, text.data(), length, wide.data(), needed);
    return wide;
}

} // namespace

std::string Utf8FromWide(std::wstring_view wide) {
    if (wide.empty())
        return std::string();
    const int length = ClampedLength(wide.size());
    const int needed =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return std::string();
    std::string text(static_cast<size_t>(needed), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), needed, nullptr, nullptr);
    return text;
}

std::wstring WideFromUtf8OrAnsi(std::string_view text) {
    if (text.empty())
        return std::wstring();
    // The flag makes ill-formed UTF-8 fail. Empty input has already returned, so an empty result
    // here means failure and selects the ANSI code page.
    std::wstring wide = Widen(CP_UTF8, MB_ERR_INVALID_CHARS, text);
    return wide.empty() ? Widen(CP_ACP, 0, text) : wide;
}

#endif
