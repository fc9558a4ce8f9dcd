// Parameter values and tables as JSON: presets, keyframe files and --list-params --json.
#pragma once

#include "ParameterCatalogue.h"
#include "PluginInfo.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace toolsupport {

// A value the way a user reads it: a number, true/false for booleans and events, an option's
// label, or a text.
nlohmann::ordered_json ValueJson(const ParameterInfo& parameter, float value,
                                 const std::string& text = {});

// The text "--set NAME=VALUE" would take for a JSON number, boolean or string; empty for any
// other JSON type.
std::optional<std::string> ValueText(const nlohmann::ordered_json& value);

// The identity and every parameter: index, name, display name, type, range (null where the type
// has none), default and option labels.
nlohmann::ordered_json ParameterTableJson(const PluginInfo& info, const std::string& pluginPath,
                                          const ParameterCatalogue& catalogue);

// Booleans, events, options, texts and buffers have no range the user sets values in.
bool HasRange(uint32_t type);

} // namespace toolsupport
