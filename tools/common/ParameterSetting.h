// "--set NAME=VALUE" on a command line: which parameter it names and what the host sends for it.
#pragma once

#include "FFGLTypes.h"
#include "ParameterCatalogue.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace headless {
class PluginSession;
}

namespace toolsupport {

// A setting the user got wrong. The message is one line, fit to print after the tool's name.
class SettingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What FF_SET_PARAMETER carries for one parameter: a float, or a text for text and file
// parameters.
struct ParameterSetting {
    uint32_t index = 0;
    // The parameter's host name, for messages.
    std::string name;
    bool isText = false;
    float value = 0.0f;
    std::string text;
};

// name is a host name or display name (see ParameterCatalogue::Find). The value is read by the
// parameter's type:
// - boolean and event: on/off, true/false, yes/no, 1/0, in any letter case;
// - option: an element's label (exact, then in any letter case) or its element number 0, 1, ...;
//   the setting carries the element's value;
// - text and file: taken as it is;
// - integer: a whole number within the range; every other type: a number within the range.
// Throws SettingError for an unknown name (naming the closest ones), a value the type does not
// take, a number outside the range (saying the range) or an unknown label (listing the labels).
ParameterSetting ResolveSetting(const ParameterCatalogue& catalogue, std::string_view name,
                                std::string_view value);

// "NAME=VALUE", split at the first '='; spaces around the name and the value are dropped.
// Throws SettingError when there is no '=' or no name.
ParameterSetting ResolveAssignment(const ParameterCatalogue& catalogue,
                                   std::string_view assignment);

// Sends the setting to the instance with FF_SET_PARAMETER; the answer is the plugin's.
FFResult ApplySetting(headless::PluginSession& session, const ParameterSetting& setting);

} // namespace toolsupport
