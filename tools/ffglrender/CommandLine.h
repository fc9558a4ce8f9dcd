// What the user asked for on the command line.
#pragma once

#include "FrameRate.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ffglrender {

struct RenderOptions {
    bool help = false;
    bool version = false;
    bool listParameters = false;
    bool quiet = false;
    // Empty: the default plugin.
    std::string plugin;
    // "NAME=VALUE" texts in the order given; resolved once the plugin is loaded.
    std::vector<std::string> assignments;
    std::optional<uint64_t> frames;
    std::optional<FrameRate> frameRate;
    std::string input;
    std::string output;
};

// Throws ToolError (bad command line) for an unknown option, a missing or malformed argument, or
// the wrong number of file names.
RenderOptions ParseCommandLine(int argc, char** argv);

std::string HelpText();

} // namespace ffglrender
