/*
 * Turns Windows error codes into one-line messages by asking the system for its text and trimming
 * the end.
 */
#include "WindowsErrorText.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

namespace headless {

std::string WindowsErrorText(uint32_t code) {
    char* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in text, hence
    // LocalFree. Code 5 gives "Access is denied (error 5)" on an English system.
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length != 0 ? std::string(text, length) : "unknown error";
    LocalFree(text);
    // The system's texts end in a full stop and a line break.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.'))
        message.pop_back();
    return message + " (error " + std::to_string(code) + ")";
}

std::string LastWindowsErrorText() {
    return WindowsErrorText(GetLastError());
}

} // namespace headless
