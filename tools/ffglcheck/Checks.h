// The checks ffglcheck knows, each with the lowest level that runs it.
#pragma once

#include "CheckResult.h"

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace ffglcheck {

// What a check is given: the plugin, how hard to try, its own random numbers and its report.
struct CheckRun {
    std::string pluginPath;
    int level = 5;
    std::mt19937_64 random;
    CheckReport report;

    // A whole number from low to high, both included.
    uint32_t Pick(uint32_t low, uint32_t high) {
        return std::uniform_int_distribution<uint32_t>(low, high)(random);
    }
    float PickFloat(float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    }
    // grows with the level: at level 1 it is base, at level 10 ten times as much.
    uint32_t Scaled(uint32_t base) const { return base * static_cast<uint32_t>(level); }
};

using CheckFunction = void (*)(CheckRun& run);

struct CheckDefinition {
    const char* name;
    int level;
    const char* description;
    CheckFunction function;
};

// In the order they run: cheap and fundamental first.
const std::vector<CheckDefinition>& AllChecks();
const CheckDefinition* FindCheck(std::string_view name);

// Each check draws from its own stream, so that --only repeats exactly what a full run did.
uint64_t CheckSeed(uint64_t runSeed, std::string_view checkName);

// Runs the check in this process; a CheckAborted or other exception becomes a failure with its
// message, a CheckNotApplicable a skip.
CheckResult RunCheck(const CheckDefinition& check, const std::string& pluginPath, int level,
                     uint64_t runSeed);

void CheckIdentity(CheckRun& run);
void CheckParameterInfo(CheckRun& run);
void CheckFunctionCodes(CheckRun& run);
void CheckHostState(CheckRun& run);
void CheckRandomCalls(CheckRun& run);
void CheckParameterValues(CheckRun& run);
void CheckInputs(CheckRun& run);
void CheckResize(CheckRun& run);
void CheckHostTime(CheckRun& run);
void CheckLifecycle(CheckRun& run);
void CheckTwoInstances(CheckRun& run);
void CheckTwoContexts(CheckRun& run);
void CheckSoak(CheckRun& run);
void CheckFirstUse(CheckRun& run);

} // namespace ffglcheck
