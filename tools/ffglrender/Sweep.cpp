/*
 * Turns a NAME=A..B:N request into a list of labelled parameter settings. The text is split and
 * the step count checked first, then both ends are resolved against the catalogue, and only then
 * are the values between them computed. Each computed value goes back through ResolveSetting as
 * text, so a step takes the same route as the two ends.
 */
#include "Sweep.h"

#include "NumberText.h"
#include "ParameterJson.h"
#include "ParameterSchedule.h"

#include <cmath>

namespace ffglrender {
namespace {

using toolsupport::SettingError;

constexpr uint64_t mostSteps = 100;
// Steps fall on thousandths, so that labels read 126.667 rather than 126.666664.
constexpr double labelSteps = 1000.0;

// ValueJson decides the form: a boolean becomes on or off, and a string is shown as it is. Other
// values are formatted from the float itself, not from the JSON number.
std::string Label(const toolsupport::ParameterInfo& parameter, float value) {
    const nlohmann::ordered_json shown = toolsupport::ValueJson(parameter, value);
    if (shown.is_boolean())
        return parameter.name + "=" + (shown.get<bool>() ? "on" : "off");
    if (shown.is_string())
        return parameter.name + "=" + shown.get<std::string>();
    return parameter.name + "=" + toolsupport::FormatNumber(value);
}

} // namespace

std::vector<SweepStep> PlanSweep(const toolsupport::ParameterCatalogue& catalogue,
                                 const std::string& request) {
    const auto fail = [&request](const std::string& reason) {
        throw SettingError("--sweep " + request + ": " + reason);
    };
    // The name ends at the first equals sign and the count starts after the last colon. Requiring
    // the colon to come later keeps the length passed to substr from wrapping around.
    const size_t equals = request.find('=');
    const size_t colon = request.rfind(':');
    if (equals == std::string::npos || colon == std::string::npos || colon < equals)
        fail("expected NAME=A..B:N");
    const std::string name = request.substr(0, equals);
    const auto range = toolsupport::SplitRange(request.substr(equals + 1, colon - equals - 1));
    const std::optional<uint64_t> count =
        toolsupport::ParseExact<uint64_t>(request.substr(colon + 1));
    if (!range)
        fail("expected NAME=A..B:N");
    if (!count || *count < 2 || *count > mostSteps)
        fail("N must be a whole number from 2 to " + std::to_string(mostSteps));
    // Resolving both ends checks the name, the type and the range.
    const toolsupport::ParameterSetting from =
        toolsupport::ResolveSetting(catalogue, name, range->first);
    const toolsupport::ParameterSetting to =
        toolsupport::ResolveSetting(catalogue, name, range->second);
    const toolsupport::ParameterInfo& parameter = catalogue.Parameters().at(from.index);
    if (from.isText || parameter.type == FF_TYPE_BUFFER)
        fail(parameter.name + " is a " + toolsupport::ParameterTypeName(parameter.type) +
             " parameter; sweeps take numbers, options or booleans");
    // Options sweep their element numbers, whatever values the elements send.
    const bool stepsElements = parameter.type == FF_TYPE_OPTION;
    // The dereference relies on the check below, which rejects option ends that are not numbers
    // before this is first called.
    const auto numberOf = [&](const std::string& text, const toolsupport::ParameterSetting& s) {
        return stepsElements ? static_cast<double>(*toolsupport::ParseNumber(text))
                             : double(s.value);
    };
    if (stepsElements &&
        (!toolsupport::ParseNumber(range->first) || !toolsupport::ParseNumber(range->second)))
        fail("an option parameter sweeps element numbers, such as 0..3");
    const double a = numberOf(range->first, from);
    const double b = numberOf(range->second, to);
    std::vector<SweepStep> steps;
    for (uint64_t i = 0; i < *count; ++i) {
        // A count of at least 2 keeps the divisor above zero. For 60..160:4 the rounded steps are
        // 60, 93.333, 126.667 and 160.
        double value = a + (b - a) * static_cast<double>(i) / static_cast<double>(*count - 1);
        // Rounding can repeat a value, and repeats are kept: an integer parameter swept 0..1:5
        // gives 0, 0, 1, 1, 1.
        if (parameter.type == FF_TYPE_INTEGER || !toolsupport::HasRange(parameter.type))
            value = std::round(value);
        else
            value = std::round(value * labelSteps) / labelSteps;
        const toolsupport::ParameterSetting setting =
            toolsupport::ResolveSetting(catalogue, parameter.name,
                                        toolsupport::HasRange(parameter.type)
                                            ? toolsupport::FormatNumber(static_cast<float>(value))
                                            : std::to_string(static_cast<long long>(value)));
        steps.push_back({setting, Label(parameter, setting.value)});
    }
    return steps;
}

} // namespace ffglrender
