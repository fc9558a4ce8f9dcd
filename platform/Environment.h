// The process's environment variables, read where the host's own changes to them are seen.
#pragma once

#include <string>

// Whether the variable exists, whatever its value (an empty value included).
bool EnvironmentHas(const char* name);
// The value in UTF-8; empty when the variable is missing or empty.
std::string EnvironmentText(const char* name);
