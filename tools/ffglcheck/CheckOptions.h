// What the user asked ffglcheck for on the command line.
#pragma once

#include "UsageError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ffglcheck {

constexpr int LowestLevel = 1;
constexpr int HighestLevel = 10;
constexpr int DefaultLevel = 5;

struct CheckOptions {
    bool help = false;
    bool version = false;
    bool list = false;
    int level = DefaultLevel;
    // Empty: a fresh one, printed so that the run can be repeated.
    std::optional<uint64_t> seed;
    // Where the JSON report goes; "-" for standard output.
    std::string json;
    // Names of the checks to run; empty: every check of the level.
    std::vector<std::string> only;
    // Names of checks to leave out.
    std::vector<std::string> skip;
    uint32_t timeoutSeconds = 900;
    std::string plugin;
};

// Throws toolsupport::UsageError for an unknown option, a missing or malformed value, a level
// outside 1..10, or not exactly one plugin (none is needed with --list, --help or --version).
CheckOptions ParseCheckOptions(int argc, const char* const* argv);

std::string HelpText();

} // namespace ffglcheck
