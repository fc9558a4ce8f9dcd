// Who a plugin says it is: the info and extended-info blocks, in host-independent types.
#pragma once

#include <cstdint>
#include <string>

namespace headless {
class PluginLibrary;
}

namespace toolsupport {

struct PluginInfo {
    std::string name;
    std::string identifier;
    uint32_t apiMajorVersion = 0;
    uint32_t apiMinorVersion = 0;
    uint32_t pluginType = 0;
    // Zero, and the texts empty, when the plugin has no extended info.
    uint32_t pluginMajorVersion = 0;
    uint32_t pluginMinorVersion = 0;
    std::string description;
    std::string about;
};

// "effect", "source", "mixer", or "type N".
std::string PluginTypeName(uint32_t type);

// FF_GET_INFO and FF_GET_EXTENDED_INFO. Throws std::runtime_error when the plugin answers
// FF_GET_INFO with a failure.
PluginInfo ReadPluginInfo(const headless::PluginLibrary& library);

} // namespace toolsupport
