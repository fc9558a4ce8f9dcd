// Runs a program as a child process from an argument vector, without a shell, and collects what
// it writes to its standard output and standard error.
#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    // The exit status; -1 when the program could not be started or did not exit normally.
    int exitCode = -1;
    // Standard output and standard error interleaved as written, or why it could not run.
    std::string output;
};

// arguments[0] is the program's path.
ProcessResult RunProcess(const std::vector<std::string>& arguments);
