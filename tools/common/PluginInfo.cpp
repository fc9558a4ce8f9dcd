/*
 * Copies what a loaded plugin says about itself into a PluginInfo that owns its strings, so the
 * result does not lean on the plugin's memory. The info block is required and its absence throws;
 * the extended block is optional.
 */
#include "PluginInfo.h"

#include "PluginLibrary.h"

#include <cstring>
#include <stdexcept>

namespace toolsupport {
namespace {

// The info block's texts are NUL-padded and carry no terminator when they fill their field.
std::string FixedText(const char* field, size_t size) {
    // strnlen never looks past the field: a four-byte field holding "ABCD" gives all four
    // characters, and "AB" followed by two NULs gives "AB".
    return std::string(field, strnlen(field, size));
}

} // namespace

std::string PluginTypeName(uint32_t type) {
    switch (type) {
    case FF_EFFECT:
        return "effect";
    case FF_SOURCE:
        return "source";
    case FF_MIXER:
        return "mixer";
    default:
        return "type " + std::to_string(type);
    }
}

PluginInfo ReadPluginInfo(const headless::PluginLibrary& library) {
    const FFGLInfoBlock* info = library.Info();
    if (info == nullptr)
        throw std::runtime_error(library.Path() + ": the plugin refused FF_GET_INFO");
    PluginInfo result;
    result.name = FixedText(info->name, sizeof info->name);
    result.identifier = FixedText(info->uniqueId, sizeof info->uniqueId);
    result.apiMajorVersion = info->apiMajorVersion;
    result.apiMinorVersion = info->apiMinorVersion;
    result.pluginType = info->pluginType;
    if (const FFGLExtendedInfoBlock* extended = library.ExtendedInfo()) {
        result.pluginMajorVersion = extended->pluginMajorVersion;
        result.pluginMinorVersion = extended->pluginMinorVersion;
        // A std::string must not be built from a null pointer, so a text the plugin left null
        // becomes an empty one.
        result.description = extended->description != nullptr ? extended->description : "";
        result.about = extended->about != nullptr ? extended->about : "";
    }
    return result;
}

} // namespace toolsupport
