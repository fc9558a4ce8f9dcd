/*
 * Passes text to the Windows debugger; on other platforms it is discarded.
 */
#include "DebugOutput.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>
#endif

void WriteDebuggerLine(std::string_view text) {
#if defined(_WIN32)
    // A string_view need not end in NUL, so a terminated copy is made.
    OutputDebugStringA(std::string(text).c_str());
    OutputDebugStringA("\n");
#else
    (void)text;
#endif
}
