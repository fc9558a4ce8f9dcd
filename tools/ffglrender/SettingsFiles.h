// The small files that carry parameter settings: keyframes (--keys, JSON or CSV) and presets
// (--preset and --save-preset, JSON).
#pragma once

#include "ParameterSchedule.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ffglrender {

// JSON: an array of {"time": 1.5, "name": "Lines", "value": 200}; CSV: lines "time,name,value",
// an optional header line, blank lines and lines starting with '#' skipped, a field in double
// quotes may hold commas ("" stands for a quote). A time is seconds or [h:]m:s as --start takes
// it; a value is what --set takes (JSON true/false and numbers too). Throws ToolError (bad
// command line) naming the file and the line or entry.
std::vector<Keyframe> ReadKeyframes(const std::filesystem::path& path);

struct Preset {
    // Empty when the file names no plugin.
    std::string identifier;
    // Parameter name and value, as "--set NAME=VALUE" takes them, in file order.
    std::vector<std::pair<std::string, std::string>> values;
};

// {"plugin": "...", "identifier": "KV30", "parameters": {"Lines": 140, "Invert": false, ...}}.
// Throws ToolError (bad command line) naming the file.
Preset ReadPreset(const std::filesystem::path& path);

} // namespace ffglrender
