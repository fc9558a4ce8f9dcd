/*
 * Turns finished checks into a run's report, as text for a reader and as JSON for a program.
 * PrintCheck needs only one check, so it can be called as each one ends, while CountLine and
 * RunJson take the whole list and draw their totals from the same Count, which keeps the two forms
 * in agreement. Nothing is stored between calls.
 */
#include "RunReport.h"

#include <algorithm>
#include <sstream>

namespace ffglcheck {
namespace {

constexpr size_t NameWidth = 17;
// Enough of a failed check's own output to see a crash or a sanitizer's verdict.
constexpr size_t OutputLinesShown = 25;

// A newline at the end of the text adds no empty last line, and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

size_t Count(const std::vector<CheckedRun>& checks, Outcome outcome) {
    return static_cast<size_t>(
        std::count_if(checks.begin(), checks.end(), [outcome](const CheckedRun& check) {
            return check.result.outcome == outcome;
        }));
}

} // namespace

void PrintCheck(std::ostream& out, const CheckedRun& check) {
    std::string name = check.name;
    // Pads short names to a common column; the max keeps resize from cutting a longer one. A name
    // of 9 characters gets 8 spaces, one of 20 stays whole.
    name.resize(std::max(NameWidth, name.size()), ' ');
    out << OutcomeWord(check.result.outcome) << "  " << name << "  " << check.result.summary
        << '\n';
    const std::string indent(6, ' ');
    for (const std::string& failure : check.result.failures)
        out << indent << "- " << failure << '\n';
    for (const std::string& detail : check.result.details)
        out << indent << detail << '\n';
    if (check.result.outcome == Outcome::Fail && !check.result.output.empty()) {
        const std::vector<std::string> lines = Lines(check.result.output);
        const size_t first = lines.size() > OutputLinesShown ? lines.size() - OutputLinesShown : 0;
        out << indent << "its process wrote" << (first > 0 ? " (last lines)" : "") << ":\n";
        for (size_t i = first; i < lines.size(); ++i)
            out << indent << "| " << lines[i] << '\n';
    }
    // Pushes the text out now, so that it can be seen while later checks are still running.
    out.flush();
}

std::string CountLine(const std::vector<CheckedRun>& checks) {
    return std::to_string(Count(checks, Outcome::Pass)) + " passed, " +
           std::to_string(Count(checks, Outcome::Fail)) + " failed, " +
           std::to_string(Count(checks, Outcome::Skip)) + " skipped";
}

nlohmann::json RunJson(const std::string& pluginPath, int level, uint64_t seed,
                       const std::vector<CheckedRun>& checks) {
    nlohmann::json records = nlohmann::json::array();
    for (const CheckedRun& check : checks) {
        // The result does not travel with its name, which belongs to CheckedRun, so the name is
        // added to the record here.
        nlohmann::json record = ToJson(check.result);
        record["name"] = check.name;
        records.push_back(std::move(record));
    }
    return nlohmann::json{{"plugin", pluginPath},
                          {"level", level},
                          {"seed", seed},
                          {"passed", Count(checks, Outcome::Pass)},
                          {"failed", Count(checks, Outcome::Fail)},
                          {"skipped", Count(checks, Outcome::Skip)},
                          {"checks", records}};
}

} // namespace ffglcheck
