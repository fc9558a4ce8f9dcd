// Whether the performance log is on, shared by every instance in the process: FX_PERF in the
// environment, or a marker file "perf_on" in one of the candidate folders, looked at no more
// than every 3 seconds so that a host can create or delete the marker while it runs.
#pragma once

#include "perf/PerfLogFolders.h"

#include <vector>

namespace fx {

class PerfSwitch {
public:
    using SourcesReader = PerfFolderSources (*)();

    explicit PerfSwitch(SourcesReader readSources);

    // The process's switch, with the platform's folders.
    static PerfSwitch& Process();

    PerfSwitch(const PerfSwitch&) = delete;
    PerfSwitch& operator=(const PerfSwitch&) = delete;

    // Looks again when 3 seconds have passed since the last look, or when the clock went back.
    // The first marker found, in candidate order, names the log's folder; with FX_PERF and no
    // marker the log goes to the first candidate.
    void Check(double now);

    bool On() const { return on; }
    // Null when no candidate exists: the log is then "perf.log" in the current folder.
    const PerfLogFolder* Folder() const { return folder; }

private:
    SourcesReader readSources;
    // Made on the first look and kept, unless it came out empty; entries never move once made.
    std::vector<PerfLogFolder> candidates;
    bool on = false;
    const PerfLogFolder* folder = nullptr;
    double nextCheck;
};

} // namespace fx
