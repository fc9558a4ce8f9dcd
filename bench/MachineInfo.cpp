/*
 * Gathers the host, system, processor, load and start time from POSIX calls and /proc/cpuinfo. A
 * name or load that cannot be read leaves its field empty, so a run goes on without it.
 */
#include "MachineInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>

namespace bench {
namespace {

std::string ProcessorModel() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) != 0)
            continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        // A colon with only spaces after it gives an empty model, and the search ends there.
        const size_t start = line.find_first_not_of(' ', colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text.data();
}

} // namespace

std::optional<double> CurrentLoadAverage() {
    double load = 0.0;
    // getloadavg returns how many averages it filled in, or -1.
    if (getloadavg(&load, 1) != 1)
        return std::nullopt;
    return load;
}

MachineInfo ReadMachineInfo() {
    MachineInfo info;
    std::array<char, 256> host{};
    // The last byte stays zero, so a name cut to fit is still terminated.
    if (gethostname(host.data(), host.size() - 1) == 0)
        info.hostName = host.data();
    utsname names{};
    if (uname(&names) == 0)
        info.system = std::string(names.sysname) + " " + names.release + " " + names.machine;
    info.processor = ProcessorModel();
    // Zero when the library cannot tell the number.
    info.logicalCores = std::thread::hardware_concurrency();
    info.loadAverage = CurrentLoadAverage();
    info.startedUtc = UtcNow();
    return info;
}

} // namespace bench
