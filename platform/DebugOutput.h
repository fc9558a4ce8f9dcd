// The platform's debugger output channel (a debugger attached to the host shows it).
#pragma once

#include <string_view>

// Writes text and then a line break to the debugger channel; does nothing where the platform has
// no such channel.
void WriteDebuggerLine(std::string_view text);
