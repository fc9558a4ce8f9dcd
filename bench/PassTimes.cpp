/*
 * Reads one pass-time report through a view that shrinks from the front as each name and number is
 * taken. The stages must all be there, in the order of PassStageNames; a single mismatch rejects
 * the line, so no partly filled PassTimes gets out.
 */
#include "PassTimes.h"

#include "NumberText.h"

#include <algorithm>
#include <cmath>

namespace bench {
namespace {

constexpr std::string_view Prefix = "passes ms:";

bool SkipSpaces(std::string_view& text) {
    const size_t start = text.find_first_not_of(' ');
    if (start == 0 || start == std::string_view::npos)
        return false;
    text.remove_prefix(start);
    return true;
}

} // namespace

std::optional<PassTimes> ParsePassTimesLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.substr(0, Prefix.size()) != Prefix)
        return std::nullopt;
    line.remove_prefix(Prefix.size());
    PassTimes times;
    for (size_t stage = 0; stage < PassStageNames.size(); ++stage) {
        const std::string_view name = PassStageNames[stage];
        if (!SkipSpaces(line) || line.substr(0, name.size()) != name)
            return std::nullopt;
        // Only the start was compared; the SkipSpaces that follows refuses a longer word such as
        // "stable" for "stab".
        line.remove_prefix(name.size());
        if (!SkipSpaces(line))
            return std::nullopt;
        // The last number has no space after it: find gives npos and min cuts it back to the rest
        // of the line.
        const size_t end = std::min(line.find(' '), line.size());
        const std::optional<double> value = toolsupport::ParseExact<double>(line.substr(0, end));
        if (!value || !std::isfinite(*value))
            return std::nullopt;
        times.milliseconds[stage] = *value;
        line.remove_prefix(end);
    }
    if (!line.empty())
        return std::nullopt;
    return times;
}

} // namespace bench
