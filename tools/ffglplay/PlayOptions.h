// What the user asked ffglplay for on the command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ffglplay {

struct PlayOptions {
    bool help = false;
    bool version = false;
    // Every plugin call's GL state and errors are checked.
    bool check = false;
    // Every drawn frame takes the next source frame, timed as the file times it, as ffglrender
    // does; for reproducible runs and recordings.
    bool lockstep = false;
    bool hidePanel = false;
    bool fullScreen = false;
    // Prints where each parameter's widget is, once drawn (for tests driving the mouse).
    bool printWidgets = false;
    // Empty: the default plugin.
    std::string plugin;
    // "NAME=VALUE" texts in the order given.
    std::vector<std::string> assignments;
    std::string presetFile;
    // Written with the settings in force when the player quits.
    std::string savePresetFile;
    // A video or picture file, "camera" or "camera:/dev/videoN", "test"; empty: the test source.
    std::string input;
    // Quit after this many drawn frames.
    std::optional<uint64_t> frames;
    std::string screenshotFile;
    // Recording starts with the first frame.
    std::string recordFile;
    // The trial mode's plugin (PluginTrial.h); empty: play.
    std::string trialPlugin;
    uint32_t width = 960;
    uint32_t height = 540;
};

// Throws toolsupport::ToolError (bad command line).
PlayOptions ParsePlayCommandLine(int argc, char** argv);

std::string PlayHelpText();

} // namespace ffglplay
