// The probe plugin's record of instance calls, in a file of this process's own.
#pragma once

#include "ScopedEnvironmentVariable.h"

#include <filesystem>
#include <string>
#include <vector>

class CallLog {
public:
    // Names a fresh, empty file in the environment variable the probe reads.
    CallLog();
    ~CallLog();
    CallLog(const CallLog&) = delete;
    CallLog& operator=(const CallLog&) = delete;

    // The calls recorded since the last Take, oldest first; the log starts over.
    std::vector<std::string> Take();

private:
    std::filesystem::path path;
    ScopedEnvironmentVariable variable;
};
