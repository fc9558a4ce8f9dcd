// ffglcheck: a strict validator for FFGL 2 effect plugins.
#include "CheckOptions.h"
#include "Checks.h"
#include "IsolatedRun.h"
#include "ReportFile.h"
#include "RunReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

namespace {

using namespace ffglcheck;

constexpr int ExitPassed = 0;
// Covers both a failed check and an error that ended the run early; a bad command line has its own
// code.
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

// Names are padded to 18 characters, and a longer one would be cut there. The spaces after the
// level make up for its digits: level 5 gets three and level 10 gets two, so both take four
// columns.
void ListChecks(std::ostream& out) {
    for (const CheckDefinition& check : AllChecks()) {
        std::string name = check.name;
        name.resize(18, ' ');
        out << "level " << check.level << (check.level < 10 ? "   " : "  ") << name
            << check.description << '\n';
    }
}

// Turns a null lookup into a usage error that lists the known names, so callers can use the result
// without a test.
const CheckDefinition& NamedCheck(const std::string& name) {
    const CheckDefinition* check = FindCheck(name);
    if (check == nullptr) {
        std::string names;
        for (const CheckDefinition& known : AllChecks())
            names += std::string(names.empty() ? "" : ", ") + known.name;
        throw toolsupport::UsageError("no check named \"" + name + "\"; the checks are " + names);
    }
    return *check;
}

// A non-empty only list replaces the choice by level. Without one, level 5 takes the checks of
// level 5 and below in table order. Skips come last and so win over both.
std::vector<const CheckDefinition*> SelectChecks(const CheckOptions& options) {
    std::vector<const CheckDefinition*> selected;
    for (const std::string& name : options.only)
        selected.push_back(&NamedCheck(name));
    if (options.only.empty())
        for (const CheckDefinition& check : AllChecks())
            if (check.level <= options.level)
                selected.push_back(&check);
    for (const std::string& name : options.skip) {
        const CheckDefinition* skipped = &NamedCheck(name);
        // Compares addresses, so FindCheck has to answer the same objects that AllChecks lists.
        // Every copy goes, also when the only list named the check twice; skipping a known check
        // that was not selected changes nothing.
        selected.erase(std::remove(selected.begin(), selected.end(), skipped), selected.end());
    }
    return selected;
}

void WriteJson(const std::string& destination, const nlohmann::json& report) {
    if (destination == "-") {
        std::cout << report.dump(2) << '\n';
        return;
    }
    std::ofstream file(destination);
    file << report.dump(2) << '\n';
    // A failed open leaves the stream in a failed state too, so this one test covers opening as
    // well.
    if (!file)
        throw std::runtime_error("cannot write " + destination);
}

int Run(const CheckOptions& options) {
    const std::vector<const CheckDefinition*> checks = SelectChecks(options);
    // Tested before the first check runs, so that an unusable report path does not cost a whole
    // run.
    if (!options.json.empty() && options.json != "-")
        if (const std::optional<std::string> problem =
                toolsupport::ReportFileProblem("--json", options.json))
            throw toolsupport::UsageError(*problem);
    const uint64_t seed = options.seed ? *options.seed : std::random_device()();
    const std::string plugin =
        std::filesystem::absolute(options.plugin).lexically_normal().string();
    // With the JSON on standard output, the text report goes to standard error.
    std::ostream& out = options.json == "-" ? std::cerr : std::cout;
    out << "ffglcheck " << KORVO_VERSION << ": " << plugin << '\n'
        << "level " << options.level << ", seed " << seed << " (repeat with --level "
        << options.level << " --seed " << seed << ")\n\n";

    std::vector<CheckedRun> results;
    for (const CheckDefinition* check : checks) {
        CheckedRun checked{
            check->name, RunIsolated([&] { return RunCheck(*check, plugin, options.level, seed); },
                                     std::chrono::seconds(options.timeoutSeconds))};
        PrintCheck(out, checked);
        // Read before checked is moved into results, since its contents may not be relied on
        // afterwards.
        const bool unusable = checked.result.pluginUnusable;
        results.push_back(std::move(checked));
        if (unusable) {
            out << "the plugin cannot be used; the other checks were not run\n";
            break;
        }
    }
    out << '\n' << CountLine(results) << '\n';
    if (!options.json.empty())
        WriteJson(options.json, RunJson(plugin, options.level, seed, results));
    // Only Outcome::Fail changes the exit status; a run with other outcomes still passes.
    const bool failed = std::any_of(results.begin(), results.end(), [](const CheckedRun& run) {
        return run.result.outcome == Outcome::Fail;
    });
    return failed ? ExitFailed : ExitPassed;
}

} // namespace

int main(int argc, char** argv) {
    try {
        const CheckOptions options = ParseCheckOptions(argc, argv);
        // Help wins over version and version over the list, and none of them reaches Run.
        if (options.help) {
            std::cout << HelpText();
            return ExitPassed;
        }
        if (options.version) {
            std::cout << "ffglcheck " << KORVO_VERSION << '\n';
            return ExitPassed;
        }
        if (options.list) {
            ListChecks(std::cout);
            return ExitPassed;
        }
        return Run(options);
    } catch (const toolsupport::UsageError& error) {
        std::fprintf(stderr, "ffglcheck: %s (see --help)\n", error.what());
        return ExitUsage;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ffglcheck: %s\n", error.what());
        return ExitFailed;
    }
}
