/*
 * Turns a NAME=VALUE string into the index and the float or text that a plugin session is given.
 * ResolveAssignment splits the string and hands both halves to ResolveSetting, which looks the
 * name up in the catalogue and picks a value reader by the parameter's type. A reader either
 * returns a float or throws SettingError, so bad input ends before a ParameterSetting exists. The
 * session is touched only in ApplySetting, which chooses between the text call and the float call
 * by isText alone.
 */
#include "ParameterSetting.h"

#include "EchoedText.h"
#include "NumberText.h"
#include "PluginSession.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace toolsupport {
namespace {

// Narrows the view from both ends without copying, so the result points into the caller's
// characters and must not outlive them. Text made only of spaces comes back empty.
std::string_view Trimmed(std::string_view text) {
    const auto isSpace = [](char c) {
        // isspace is undefined for negative values other than EOF, which a signed char gives for
        // bytes above 127; hence the cast.
        return std::isspace(static_cast<unsigned char>(c)) != 0;
    };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal reads as many characters from b
    // as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Quoted(std::string_view text) {
    return "\"" + Echoed(text) + "\"";
}

// "a", "a or b", "a, b or c".
std::string Alternatives(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += i + 1 == names.size() ? " or " : ", ";
        text += Quoted(names[i]);
    }
    return text;
}

[[noreturn]] void FailValue(const ParameterInfo& parameter, std::string_view value,
                            const std::string& reason) {
    throw SettingError(parameter.name + "=" + Echoed(value) + ": " + reason);
}

float SwitchValue(const ParameterInfo& parameter, std::string_view value) {
    for (const char* on : {"1", "on", "true", "yes"})
        if (SameIgnoringCase(value, on))
            return 1.0f;
    for (const char* off : {"0", "off", "false", "no"})
        if (SameIgnoringCase(value, off))
            return 0.0f;
    // FailValue never returns, so no return statement is needed after it.
    FailValue(parameter, value, "expected on/off, true/false, yes/no or 1/0");
}

float OptionValue(const ParameterInfo& parameter, std::string_view value) {
    for (const ParameterOption& option : parameter.options)
        if (option.label == value)
            return option.value;
    // Runs only after the exact pass has failed, so labels that differ just in letter case can
    // each still be chosen by their exact spelling. Here the first match in list order wins.
    for (const ParameterOption& option : parameter.options)
        if (SameIgnoringCase(option.label, value))
            return option.value;
    // Has to come before the message at the end, where size() - 1 would wrap around for an empty
    // list.
    if (parameter.options.empty())
        FailValue(parameter, value, "the option parameter has no elements");
    const std::optional<float> number = ParseNumber(value);
    // The number is a position in the list, not the value sent: with two options valued 0.5 and 2,
    // "1" gives 2, while "1.5" fails the floor test and "2" the size test. The tests also make the
    // cast to size_t valid. Labels were tried earlier, so an option labelled "1" wins over element
    // 1.
    if (number && *number >= 0.0f && *number == std::floor(*number) &&
        *number < static_cast<float>(parameter.options.size()))
        return parameter.options[static_cast<size_t>(*number)].value;
    std::string labels;
    for (const ParameterOption& option : parameter.options)
        labels += (labels.empty() ? "" : ", ") + Quoted(option.label);
    FailValue(parameter, value,
              "unknown option; choose one of " + labels + " (or an element number 0 to " +
                  std::to_string(parameter.options.size() - 1) + ")");
}

float RangedValue(const ParameterInfo& parameter, std::string_view value) {
    const std::optional<double> number = ParseDecimal(value);
    if (!number)
        FailValue(parameter, value, "expected a number");
    // Sorting the two bounds lets a parameter declared with its range reversed, such as 1 to 0,
    // accept the same values as 0 to 1.
    const float low = std::min(parameter.low, parameter.high);
    const float high = std::max(parameter.low, parameter.high);
    if (*number < low || *number > high)
        FailValue(parameter, value,
                  "outside the range " + FormatNumber(low) + " to " + FormatNumber(high));
    // Checked after the range, so for an integer from 0 to 10 the value 12.5 is reported as
    // outside the range and 2.5 as not whole.
    if (parameter.type == FF_TYPE_INTEGER && *number != std::floor(*number))
        FailValue(parameter, value, "expected a whole number");
    return static_cast<float>(*number);
}

} // namespace

ParameterSetting ResolveSetting(const ParameterCatalogue& catalogue, std::string_view name,
                                std::string_view value) {
    // ResolveAssignment leaves the value untrimmed and relies on this step. It applies to every
    // type, so text and file values lose their outer spaces too.
    name = Trimmed(name);
    value = Trimmed(value);
    const ParameterInfo* parameter = catalogue.Find(name);
    if (parameter == nullptr) {
        const std::vector<std::string> closest = catalogue.ClosestNames(name);
        throw SettingError("unknown parameter " + Quoted(name) +
                           (closest.empty() ? "; --list-params shows them all"
                                            : "; did you mean " + Alternatives(closest) + "?"));
    }
    ParameterSetting setting;
    setting.index = parameter->index;
    setting.name = parameter->name;
    switch (parameter->type) {
    case FF_TYPE_TEXT:
    case FF_TYPE_FILE:
        setting.isText = true;
        setting.text = std::string(value);
        break;
    case FF_TYPE_BOOLEAN:
    case FF_TYPE_EVENT:
        setting.value = SwitchValue(*parameter, value);
        break;
    case FF_TYPE_OPTION:
        setting.value = OptionValue(*parameter, value);
        break;
    case FF_TYPE_BUFFER:
        // Throws, so control does not fall through into the default case.
        FailValue(*parameter, value, "a buffer parameter cannot be set from the command line");
    // Integers and every type not listed above are read as a number within the range.
    default:
        setting.value = RangedValue(*parameter, value);
        break;
    }
    return setting;
}

ParameterSetting ResolveAssignment(const ParameterCatalogue& catalogue,
                                   std::string_view assignment) {
    const size_t equals = assignment.find('=');
    if (equals == std::string_view::npos)
        throw SettingError("expected NAME=VALUE, got " + Quoted(assignment));
    const std::string_view name = Trimmed(assignment.substr(0, equals));
    if (name.empty())
        throw SettingError("no parameter name in " + Quoted(assignment));
    // Only the first '=' splits, so "Title=a=b" sets Title to "a=b". An empty value is passed on,
    // and the type decides whether it is accepted.
    return ResolveSetting(catalogue, name, assignment.substr(equals + 1));
}

FFResult ApplySetting(headless::PluginSession& session, const ParameterSetting& setting) {
    return setting.isText ? session.SetParameterText(setting.index, setting.text)
                          : session.SetParameter(setting.index, setting.value);
}

} // namespace toolsupport
