// Runs the built ffglrender as a real process, from an argument vector, and keeps what it wrote
// to standard output and standard error apart.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tooltest {

struct ToolResult {
    // -1 when the program did not exit normally.
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;
};

// arguments exclude the program; environment adds or replaces variables of the test's own
// environment. The two output streams go through two files in scratchFolder, removed again; it
// should not be a folder the test inspects.
ToolResult RunFfglrender(const std::vector<std::string>& arguments,
                         const std::filesystem::path& scratchFolder,
                         const std::vector<std::pair<std::string, std::string>>& environment = {});

// The same for any program, found on the PATH.
ToolResult RunProgram(const std::vector<std::string>& argv,
                      const std::filesystem::path& scratchFolder,
                      const std::vector<std::pair<std::string, std::string>>& environment = {});

bool IsOnPath(const std::string& program);

} // namespace tooltest
