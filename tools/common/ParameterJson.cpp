/*
 * Converts parameter values to JSON and JSON values back to the text a setting takes, and builds a
 * plugin's parameter table from the same conversions. Floats pass through their shortest decimal
 * text on the way out, so the JSON shows the number a user would type. The type code decides the
 * form of a value and whether it has a range.
 */
#include "ParameterJson.h"

#include "NumberText.h"

#include <array>
#include <charconv>

namespace toolsupport {
namespace {

// The float as the shortest decimal that reads back as it: 0.3, not 0.30000001192092896.
double Decimal(float value) {
    return std::stod(FormatNumber(value));
}

} // namespace

// Works by exclusion, so a type code not named here counts as a number with a range.
// ParameterSchedule relies on the same answer to decide what it may interpolate.
bool HasRange(uint32_t type) {
    return type != FF_TYPE_BOOLEAN && type != FF_TYPE_EVENT && type != FF_TYPE_OPTION &&
           type != FF_TYPE_BUFFER && !IsTextParamType(type);
}

nlohmann::ordered_json ValueJson(const ParameterInfo& parameter, float value,
                                 const std::string& text) {
    if (IsTextParamType(parameter.type))
        return text;
    if (parameter.type == FF_TYPE_BOOLEAN || parameter.type == FF_TYPE_EVENT)
        return value != 0.0f;
    // The comparison is exact and the first match wins; a value that belongs to no option falls
    // through to a plain number.
    for (const ParameterOption& option : parameter.options)
        if (option.value == value)
            return option.label;
    return Decimal(value);
}

std::optional<std::string> ValueText(const nlohmann::ordered_json& value) {
    if (value.is_boolean())
        return value.get<bool>() ? "on" : "off";
    if (value.is_string())
        return value.get<std::string>();
    // Integers keep their own digits: through a double, 9007199254740993 would come out as
    // 9007199254740992.
    if (value.is_number_integer())
        return value.dump();
    if (value.is_number()) {
        // The shortest text that reads back as the same double.
        std::array<char, 32> buffer{};
        // The shortest form of a double needs at most 24 characters, so 32 always suffice. No
        // terminator is written, hence the length taken from result.ptr.
        const auto result =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), value.get<double>());
        return std::string(buffer.data(), result.ptr);
    }
    return std::nullopt;
}

nlohmann::ordered_json ParameterTableJson(const PluginInfo& info, const std::string& pluginPath,
                                          const ParameterCatalogue& catalogue) {
    // ordered_json keeps keys in the order they are first assigned, so the order of these
    // statements is the order in the output.
    nlohmann::ordered_json table;
    table["name"] = info.name;
    table["identifier"] = info.identifier;
    table["type"] = PluginTypeName(info.pluginType);
    table["api_version"] =
        std::to_string(info.apiMajorVersion) + "." + std::to_string(info.apiMinorVersion);
    table["version"] =
        std::to_string(info.pluginMajorVersion) + "." + std::to_string(info.pluginMinorVersion);
    // Hosts show these texts; an empty one is no text at all.
    if (!info.description.empty())
        table["description"] = info.description;
    if (!info.about.empty())
        table["about"] = info.about;
    table["file"] = pluginPath;
    nlohmann::ordered_json parameters = nlohmann::ordered_json::array();
    for (const ParameterInfo& parameter : catalogue.Parameters()) {
        nlohmann::ordered_json entry;
        entry["index"] = parameter.index;
        entry["name"] = parameter.name;
        entry["display_name"] = parameter.displayName;
        entry["type"] = ParameterTypeName(parameter.type);
        // The key is present for every type, with null where no range applies, so a reader need
        // not test for it.
        entry["range"] =
            HasRange(parameter.type)
                ? nlohmann::ordered_json::array({Decimal(parameter.low), Decimal(parameter.high)})
                : nlohmann::ordered_json(nullptr);
        entry["default"] = ValueJson(parameter, parameter.defaultValue, parameter.defaultText);
        // Stays an empty array, not null, for a parameter without options.
        nlohmann::ordered_json options = nlohmann::ordered_json::array();
        for (const ParameterOption& option : parameter.options)
            options.push_back(option.label);
        entry["options"] = options;
        parameters.push_back(entry);
    }
    table["parameters"] = parameters;
    return table;
}

} // namespace toolsupport
