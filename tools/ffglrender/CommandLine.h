// What the user asked for on the command line.
#pragma once

#include "FrameRate.h"
#include "SizeRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ffglrender {

struct RenderOptions {
    bool help = false;
    bool version = false;
    bool listParameters = false;
    // --list-params as JSON.
    bool json = false;
    bool quiet = false;
    // -y: existing output files are replaced.
    bool overwrite = false;
    // The plugin's clock follows the wall clock instead of the host time.
    bool wallClock = false;
    // Empty: the default plugin.
    std::string plugin;
    // "NAME=VALUE" and "NAME=A..B" texts in the order given; resolved once the plugin is loaded.
    std::vector<std::string> assignments;
    std::string keysFile;
    std::string presetFile;
    std::string savePresetFile;
    // "NAME=A..B:N".
    std::string sweep;
    std::optional<uint64_t> frames;
    std::optional<toolsupport::FrameRate> frameRate;
    std::optional<double> startSeconds;
    std::optional<double> durationSeconds;
    std::optional<SizeRequest> size;
    std::optional<int> quality;
    std::optional<int> pngCompression;
    std::optional<int> crf;
    std::string pixelFormat;
    // The output type for OUTPUT "-", as a file extension without the dot.
    std::string format;
    std::string input;
    std::string output;
};

// Throws ToolError (bad command line) for an unknown option, a missing or malformed argument, or
// the wrong number of file names.
RenderOptions ParseCommandLine(int argc, char** argv);

std::string HelpText();

} // namespace ffglrender
