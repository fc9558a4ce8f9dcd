// The machine a run was measured on, recorded with its figures so that runs can be compared
// later: the same plugin is faster or slower mostly because of this.
#pragma once

#include <optional>
#include <string>

namespace bench {

struct MachineInfo {
    std::string hostName;
    std::string system;    // "Linux 6.1.0-18-amd64 x86_64"
    std::string processor; // the first "model name" of /proc/cpuinfo; empty when not found
    unsigned logicalCores = 0;
    // One-minute load average: on a shared machine it says how much else was running.
    std::optional<double> loadAverage;
    std::string startedUtc; // ISO 8601
};

MachineInfo ReadMachineInfo();

// The current one-minute load average; empty when the system does not say.
std::optional<double> CurrentLoadAverage();

} // namespace bench
