// Conversions between the UTF-8 text the plugin keeps and the UTF-16 text of the Windows API.
#pragma once

#if defined(_WIN32)

#include <string>
#include <string_view>

// Empty for empty text; ill-formed UTF-16 is replaced, never refused.
std::string Utf8FromWide(std::wstring_view wide);
// Text that is not valid UTF-8 is taken to be in the system's ANSI code page instead.
std::wstring WideFromUtf8OrAnsi(std::string_view text);

#endif
