// Reads a plugin's parameter catalogue the way a host does, through plugMain.
#pragma once

#include "ParameterCatalogue.h"

#include <cstdint>
#include <string>

namespace headless {
class PluginLibrary;
class PluginSession;
} // namespace headless

namespace toolsupport {

// Names, types, ranges, defaults and option elements come from the plugin's global answers;
// display names and option labels from the instance, which is where a plugin keeps them
// current. An answer the plugin refuses leaves the field at its ParameterInfo default.
ParameterCatalogue ReadParameterCatalogue(const headless::PluginLibrary& library,
                                          headless::PluginSession& session);

// What the instance holds now (FF_GET_PARAMETER): a number, or for text and file parameters a
// text (empty when the plugin answers none).
float CurrentValue(headless::PluginSession& session, uint32_t index);
std::string CurrentText(headless::PluginSession& session, uint32_t index);

} // namespace toolsupport
