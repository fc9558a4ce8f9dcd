/*
 * Decides from the environment and the marker files whether logging is on and where it goes. The
 * answer is kept between looks, so On and Folder cost nothing.
 */
#include "PerfSwitch.h"

#include "Environment.h"
#include "NativeFiles.h"

#include <limits>

namespace fx {

namespace {

constexpr double CheckInterval = 3.0;
// A next check this far ahead means the clock went back.
constexpr double ClockWentBack = 10.0;

} // namespace

PerfSwitch::PerfSwitch(SourcesReader readSources)
    : readSources(readSources), nextCheck(-std::numeric_limits<double>::infinity()) {}

PerfSwitch& PerfSwitch::Process() {
    static PerfSwitch processSwitch(&PlatformPerfFolderSources);
    return processSwitch;
}

void PerfSwitch::Check(double now) {
    // After a look at 100 the next is due at 103. A call at 102 returns here, but one at 50 looks
    // again, since 103 is beyond 60.
    if (now < nextCheck && nextCheck <= now + ClockWentBack)
        return;
    nextCheck = now + CheckInterval;
    if (candidates.empty())
        candidates = PerfLogCandidates(readSources());

    folder = nullptr;
    on = EnvironmentHas("FX_PERF");
    for (const PerfLogFolder& candidate : candidates) {
        if (PathExists(candidate.marker)) {
            on = true;
            folder = &candidate;
            break;
        }
    }
    if (on && folder == nullptr && !candidates.empty())
        folder = &candidates.front();
}

} // namespace fx
