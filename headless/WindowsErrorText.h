// Windows error codes as a message can show them.
#pragma once

#include <cstdint>
#include <string>

namespace headless {

// The system's text for the code, then "(error N)".
std::string WindowsErrorText(uint32_t code);

// The same for GetLastError's code.
std::string LastWindowsErrorText();

} // namespace headless
