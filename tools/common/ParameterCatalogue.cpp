/*
 * Answers questions about a fixed list of plugin parameters: what a type or default is called, and
 * which parameter a typed name means. Find goes from strict to loose comparison and gives up on
 * ambiguity; ClosestNames is the fallback that ranks near misses by edit distance for a message.
 * Both fold case and underscores through Loose, so a difference of that kind costs nothing in the
 * ranking.
 */
#include "ParameterCatalogue.h"

#include "EditDistance.h"
#include "NumberText.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace toolsupport {
namespace {

// The form in which "Render Scale", "render_scale" and "RENDER SCALE" are the same name.
std::string Loose(std::string_view text) {
    std::string loose;
    loose.reserve(text.size());
    for (const char c : text)
        loose.push_back(c == '_' ? ' '
                                 : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return loose;
}

// How far a typed text is from a name; a text of three or more characters found inside the
// name counts as one step away, so "scale" finds "Render_Scale".
size_t Distance(const std::string& typed, const std::string& name) {
    const size_t distance = EditDistance(typed, name);
    // One or two characters occur inside too many names to mean much, so they get no such bonus.
    // The minimum keeps an exact match at 0, ahead of names that merely contain the text.
    if (typed.size() >= 3 && name.find(typed) != std::string::npos)
        return std::min<size_t>(distance, 1);
    return distance;
}

} // namespace

std::string ParameterTypeName(uint32_t type) {
    switch (type) {
    case FF_TYPE_BOOLEAN:
        return "boolean";
    case FF_TYPE_EVENT:
        return "event";
    case FF_TYPE_RED:
        return "red";
    case FF_TYPE_GREEN:
        return "green";
    case FF_TYPE_BLUE:
        return "blue";
    case FF_TYPE_STANDARD:
        return "standard";
    case FF_TYPE_OPTION:
        return "option";
    case FF_TYPE_BUFFER:
        return "buffer";
    case FF_TYPE_INTEGER:
        return "integer";
    case FF_TYPE_FILE:
        return "file";
    case FF_TYPE_TEXT:
        return "text";
    case FF_TYPE_HUE:
        return "hue";
    case FF_TYPE_SATURATION:
        return "saturation";
    case FF_TYPE_BRIGHTNESS:
        return "brightness";
    case FF_TYPE_ALPHA:
        return "alpha";
    default:
        return "type " + std::to_string(type);
    }
}

std::string DescribeDefault(const ParameterInfo& parameter) {
    if (IsTextParamType(parameter.type))
        return parameter.defaultText;
    if (parameter.type == FF_TYPE_BOOLEAN || parameter.type == FF_TYPE_EVENT)
        return parameter.defaultValue != 0.0f ? "on" : "off";
    // Only option parameters carry elements, so other types fall straight through to the number,
    // as does an option default that equals no element's value.
    for (const ParameterOption& option : parameter.options)
        if (option.value == parameter.defaultValue)
            return option.label;
    return FormatNumber(parameter.defaultValue);
}

ParameterCatalogue::ParameterCatalogue(std::vector<ParameterInfo> parameters)
    : parameters(std::move(parameters)) {}

// The pointer leads into this catalogue's own vector, so it must not outlive the catalogue or an
// assignment to it.
const ParameterInfo* ParameterCatalogue::Find(std::string_view text) const {
    for (const ParameterInfo& parameter : parameters)
        if (parameter.name == text)
            return &parameter;
    // A separate pass, so that an exact name anywhere in the list beats an equal display name that
    // comes earlier.
    for (const ParameterInfo& parameter : parameters)
        if (!parameter.displayName.empty() && parameter.displayName == text)
            return &parameter;
    const std::string loose = Loose(text);
    const ParameterInfo* found = nullptr;
    for (const ParameterInfo& parameter : parameters) {
        if (Loose(parameter.name) != loose &&
            (parameter.displayName.empty() || Loose(parameter.displayName) != loose))
            continue;
        // A second parameter matches loosely, so neither is chosen. One that matches by both name
        // and display name is still counted once.
        if (found != nullptr)
            return nullptr;
        found = &parameter;
    }
    return found;
}

std::vector<std::string> ParameterCatalogue::ClosestNames(std::string_view text,
                                                          size_t count) const {
    const std::string typed = Loose(text);
    // Longer texts may hold more typing errors: up to 8 characters allow a distance of 2, 12 allow
    // 4. "scael" is 2 away from "scale" and is still offered.
    const size_t limit = std::max<size_t>(2, typed.size() / 3);
    struct Candidate {
        size_t distance;
        std::string name;
    };
    std::vector<Candidate> candidates;
    for (const ParameterInfo& parameter : parameters) {
        Candidate best{Distance(typed, Loose(parameter.name)), parameter.name};
        if (!parameter.displayName.empty()) {
            const size_t distance = Distance(typed, Loose(parameter.displayName));
            // The display name is what hosts show, so it wins a tie.
            if (distance <= best.distance)
                best = {distance, parameter.displayName};
        }
        if (best.distance <= limit)
            candidates.push_back(std::move(best));
    }
    // The stable sort keeps equally distant names in catalogue order, so the suggestions cut off
    // by count do not vary.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    std::vector<std::string> names;
    for (size_t i = 0; i < candidates.size() && i < count; ++i)
        names.push_back(std::move(candidates[i].name));
    return names;
}

} // namespace toolsupport
