// The small files that carry parameter settings: keyframes (--keys, JSON or CSV) and presets
// (--preset and --save-preset, JSON).
#pragma once

#include "ParameterCatalogue.h"
#include "ParameterSchedule.h"
#include "ParameterSetting.h"
#include "PluginInfo.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace toolsupport {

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

// The preset's settings resolved for this plugin, in file order. Throws ToolError (bad command
// line) naming the file when the preset is for another plugin or a setting does not fit.
std::vector<ParameterSetting> PresetSettings(const Preset& preset,
                                             const std::filesystem::path& path,
                                             const PluginInfo& info,
                                             const ParameterCatalogue& catalogue);

// What the instance holds for a parameter, by host index: its value, or its text for text and
// file parameters.
using ValueReader = std::function<float(uint32_t)>;
using TextReader = std::function<std::string(uint32_t)>;

// The preset file ReadPreset takes back: the plugin's name and identifier and every parameter
// but buffers and events.
std::string PresetText(const PluginInfo& info, const ParameterCatalogue& catalogue,
                       const ValueReader& value, const TextReader& text);

} // namespace toolsupport
