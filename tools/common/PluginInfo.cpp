/*
 * Turns a plugin's info answers into one PluginInfo that holds its own copies of the texts.
 * ReadPluginInfo asks for the basic block first and throws when it is refused; the extended block
 * is optional and only adds versions and texts. Texts stored inside the basic block go through
 * FixedText, those the extended block points to go through ExtendedText.
 */
#include "PluginInfo.h"

#include "CallEncoding.h"
#include "GuardedAnswers.h"
#include "PluginLibrary.h"

#include <cstring>
#include <stdexcept>

namespace toolsupport {
namespace {

// The info block's texts are NUL-padded and carry no terminator when they fill their field.
std::string FixedText(const char* field, size_t size) {
    // strnlen stops at the first NUL or at size, so a four-letter text in a four-byte field comes
    // back as four letters, with no read past the field.
    return std::string(field, strnlen(field, size));
}

std::string ExtendedText(const headless::PluginLibrary& library, const char* text,
                         const std::string& what) {
    // A text that AnswerText finds absent becomes an empty string, not an error.
    return headless::AnswerText(headless::InputFromPointer(text),
                                library.Path() + ": FF_GET_EXTENDED_INFO's " + what)
        .value_or("");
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
    const std::optional<FFGLInfoBlock> info = library.Info();
    if (!info)
        throw std::runtime_error(library.Path() + ": the plugin refused FF_GET_INFO");
    PluginInfo result;
    result.name = FixedText(info->name, sizeof info->name);
    result.identifier = FixedText(info->uniqueId, sizeof info->uniqueId);
    result.apiMajorVersion = info->apiMajorVersion;
    result.apiMinorVersion = info->apiMinorVersion;
    result.pluginType = info->pluginType;
    if (const std::optional<FFGLExtendedInfoBlock> extended = library.ExtendedInfo()) {
        result.pluginMajorVersion = extended->pluginMajorVersion;
        result.pluginMinorVersion = extended->pluginMinorVersion;
        result.description = ExtendedText(library, extended->description, "description");
        result.about = ExtendedText(library, extended->about, "about text");
    }
    return result;
}

} // namespace toolsupport
