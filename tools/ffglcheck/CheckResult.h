// What one check found: its outcome, a one-line summary, the reasons it failed, lines of detail
// and its measurements, in a form that crosses from the check's process to the report.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace ffglcheck {

enum class Outcome { Pass, Fail, Skip };

const char* OutcomeWord(Outcome outcome); // "PASS", "FAIL", "SKIP"

struct CheckResult {
    Outcome outcome = Outcome::Pass;
    std::string summary;
    std::vector<std::string> failures;
    std::vector<std::string> details;
    nlohmann::json measurements = nlohmann::json::object();
    // What the check's process wrote to its standard output and error: the plugin's own
    // messages, a sanitizer's report.
    std::string output;
    double seconds = 0.0;
    // The plugin cannot be used at all (it does not load, say): the other checks would say the
    // same.
    bool pluginUnusable = false;
    // When the check's process crashed or hung: the last call it made into the plugin.
    nlohmann::json lastCall;
};

nlohmann::json ToJson(const CheckResult& result);
// Throws nlohmann::json::exception for a malformed record.
CheckResult FromJson(const nlohmann::json& record);

// Collects a check's findings. A failure that recurs (the same text) is kept once with its count,
// so that a fault in every frame of a soak reads as one line.
class CheckReport {
public:
    void Fail(const std::string& reason);
    void Detail(const std::string& line) { details.push_back(line); }
    void Summary(const std::string& line) { summary = line; }
    void Skip(const std::string& reason);
    void PluginUnusable(const std::string& reason);
    template <typename T> void Measure(const std::string& name, const T& value) {
        measurements[name] = value;
    }

    bool Failed() const { return !failureOrder.empty(); }
    size_t FailureCount() const { return failureOrder.size(); }
    CheckResult Finish() const;

private:
    std::string summary;
    std::vector<std::string> failureOrder;
    std::map<std::string, uint64_t> failureCounts;
    std::vector<std::string> details;
    nlohmann::json measurements = nlohmann::json::object();
    bool skipped = false;
    bool unusable = false;
};

} // namespace ffglcheck
