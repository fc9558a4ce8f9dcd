#include "Environment.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "WideText.h"

#include <array>
#else
#include <cstdlib>
#endif

#if defined(_WIN32)

namespace {

// Variable names are short ASCII; a longer one is cut, and then simply not found.
std::array<wchar_t, 64> WideName(const char* name) {
    std::array<wchar_t, 64> wide{};
    for (size_t i = 0; i + 1 < wide.size() && name[i] != '\0'; ++i)
        wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(name[i]));
    return wide;
}

} // namespace

// The process's environment block itself: the C runtime's copy misses changes the host makes
// with SetEnvironmentVariable, and its narrow form loses what the ANSI code page cannot hold.
bool EnvironmentHas(const char* name) {
    const std::array<wchar_t, 64> wide = WideName(name);
    if (GetEnvironmentVariableW(wide.data(), nullptr, 0) != 0)
        return true;
    return GetLastError() != ERROR_ENVVAR_NOT_FOUND;
}

std::string EnvironmentText(const char* name) {
    const std::array<wchar_t, 64> wide = WideName(name);
    const DWORD needed = GetEnvironmentVariableW(wide.data(), nullptr, 0);
    if (needed <= 1)
        return std::string();
    std::wstring value(needed, L'\0');
    const DWORD written = GetEnvironmentVariableW(wide.data(), value.data(), needed);
    if (written == 0 || written >= needed)
        return std::string();
    value.resize(written);
    return Utf8FromWide(value);
}

#else

bool EnvironmentHas(const char* name) {
    return std::getenv(name) != nullptr;
}

std::string EnvironmentText(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

#endif
