/*
 * Gathers a check's findings and carries them through JSON and back. A check fills a CheckReport,
 * Finish condenses it into a CheckResult, and ToJson and FromJson have to agree on its keys and
 * outcome names. Wherever an outcome is not recognised it is taken as a failure, never as a pass.
 */
#include "CheckResult.h"

namespace ffglcheck {
namespace {

// A fault that fails every frame must not make a report of a million lines.
constexpr size_t MaxFailures = 40;

// These lower-case names are the ones stored in the record, so a change here needs the same change
// in OutcomeFromName.
const char* OutcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Pass:
        return "pass";
    case Outcome::Fail:
        return "fail";
    case Outcome::Skip:
        return "skip";
    }
    return "fail";
}

Outcome OutcomeFromName(const std::string& name) {
    if (name == "pass")
        return Outcome::Pass;
    if (name == "skip")
        return Outcome::Skip;
    return Outcome::Fail;
}

} // namespace

const char* OutcomeWord(Outcome outcome) {
    switch (outcome) {
    case Outcome::Pass:
        return "PASS";
    case Outcome::Fail:
        return "FAIL";
    case Outcome::Skip:
        return "SKIP";
    }
    return "FAIL";
}

nlohmann::json ToJson(const CheckResult& result) {
    nlohmann::json record{{"outcome", OutcomeName(result.outcome)},
                          {"summary", result.summary},
                          {"failures", result.failures},
                          {"details", result.details},
                          {"measurements", result.measurements},
                          {"output", result.output},
                          {"seconds", result.seconds}};
    // The last two keys are written only when they say something, and FromJson supplies the
    // default when they are absent.
    if (result.pluginUnusable)
        record["plugin_unusable"] = true;
    if (!result.lastCall.is_null())
        record["last_call"] = result.lastCall;
    return record;
}

CheckResult FromJson(const nlohmann::json& record) {
    CheckResult result;
    // Keys read with at() are required and throw when missing; those read with value() may be left
    // out.
    result.outcome = OutcomeFromName(record.at("outcome").get<std::string>());
    result.summary = record.at("summary").get<std::string>();
    result.failures = record.at("failures").get<std::vector<std::string>>();
    result.details = record.at("details").get<std::vector<std::string>>();
    result.measurements = record.at("measurements");
    result.output = record.value("output", "");
    result.seconds = record.value("seconds", 0.0);
    result.pluginUnusable = record.value("plugin_unusable", false);
    result.lastCall = record.value("last_call", nlohmann::json());
    return result;
}

void CheckReport::Fail(const std::string& reason) {
    // A new reason starts at count 0 and is listed once; repeats only raise the count. The
    // separate list keeps the order of first occurrence, which the map, sorted by text, would
    // lose.
    if (failureCounts[reason]++ == 0)
        failureOrder.push_back(reason);
}

void CheckReport::Skip(const std::string& reason) {
    skipped = true;
    // The reason shares the summary field, so a later call to Summary replaces it while the check
    // still counts as skipped.
    summary = reason;
}

void CheckReport::PluginUnusable(const std::string& reason) {
    Fail(reason);
    unusable = true;
}

// Output, seconds and lastCall are not known to the report and stay at their defaults in the
// result.
CheckResult CheckReport::Finish() const {
    CheckResult result;
    result.pluginUnusable = unusable;
    result.summary = summary;
    result.details = details;
    result.measurements = measurements;
    for (size_t i = 0; i < failureOrder.size() && i < MaxFailures; ++i) {
        const uint64_t count = failureCounts.at(failureOrder[i]);
        result.failures.push_back(count == 1
                                      ? failureOrder[i]
                                      : failureOrder[i] + " (" + std::to_string(count) + " times)");
    }
    // The limit counts distinct reasons, not occurrences: 45 of them give 40 lines and "and 5
    // more".
    if (failureOrder.size() > MaxFailures)
        result.failures.push_back("and " + std::to_string(failureOrder.size() - MaxFailures) +
                                  " more");
    // A failure outranks a skip, so a check that failed before it was skipped still reports Fail.
    result.outcome = Failed() ? Outcome::Fail : skipped ? Outcome::Skip : Outcome::Pass;
    return result;
}

} // namespace ffglcheck
