// ffglbench's command line.
#pragma once

#include "FrameSize.h"
#include "UsageError.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// A labelled row of the plugin under test with its own parameter settings.
struct CaseSpec {
    std::string label;
    // "NAME=VALUE" each, resolved against the plugin's parameters once it is loaded.
    std::vector<std::string> assignments;
};

struct BenchOptions {
    std::filesystem::path plugin;
    std::filesystem::path baselineDirectory;
    std::vector<FrameSize> sizes;
    // Timed seconds every row spends at each size; rounds go on until each row has spent them and
    // has minFrames frames.
    double secondsPerRow = 2.0;
    int minFrames = 10;
    // Set: exactly this many measured frames per row and size, whatever the time.
    std::optional<int> frames;
    int warmupFrames = 3;
    // ... and warm-up rounds go on until this long after the rows' first frames: a plugin may
    // settle on cheaper programs a while after its settings stop changing.
    double warmupSeconds = 2.0;
    // Frames per row in each round of the interleaving.
    int batch = 1;
    // One extra row "set" with all of them.
    std::vector<std::string> setAssignments;
    std::vector<CaseSpec> cases;
    // Empty: the generated test pattern, or the moving figure with moving.
    std::optional<std::filesystem::path> input;
    // Every frame gets a new picture: a keyed figure sliding across. Excludes input.
    bool moving = false;
    // "-" for standard output.
    std::optional<std::string> jsonPath;
    // An SVG chart of the ratios to the passthrough baseline; the name ends in ".svg".
    std::optional<std::string> plotPath;
    bool quick = false;
    bool passTimes = true;
    // Frames per row and size while collecting the plugin's pass times; the plugin reports
    // every 30 frames.
    int passTimeFrames = 60;
    bool help = false;
    bool version = false;
    // The process is the pass-time collector that the benchmark starts; not for users.
    bool collectPassTimes = false;
};

// The rows of --cases standard, one per feature that costs a frame something when it is on:
// inertia off, studio and volume light, motion reveal, a luma-keyed person, half render scale,
// and debris of two materials.
std::vector<CaseSpec> StandardCases();

// "LABEL:NAME=VALUE,NAME=VALUE". Throws toolsupport::UsageError without a label or a setting.
CaseSpec ParseCaseSpec(std::string_view text);

// arguments excludes the program name. Throws toolsupport::UsageError.
BenchOptions ParseBenchOptions(const std::vector<std::string>& arguments);

// Row labels the benchmark uses itself; a case may not take them.
bool IsReservedRowLabel(std::string_view label);

std::string UsageText();

} // namespace bench
