// Where the performance log looks for its marker file "perf_on" and appends "perf.log": folders
// named KorvoFX below a documents folder, in a fixed order of preference.
#pragma once

#include "NativeFiles.h"

#include <string>
#include <vector>

namespace fx {

struct PerfLogFolder {
    // UTF-8, ending in the platform's separator.
    std::string path;
    NativePath marker;
    NativePath log;
};

// What the candidates are made from, each empty when unknown.
struct PerfFolderSources {
    // The documents folder the platform reports.
    std::string documents;
    // The environment variables OneDrive and PUBLIC; the user's profile folder (USERPROFILE on
    // Windows, the home folder elsewhere).
    std::string oneDrive;
    std::string profile;
    std::string publicFolder;
};

PerfFolderSources PlatformPerfFolderSources();

// In order: documents/KorvoFX, then OneDrive, profile and public folder, each
// /Documents/KorvoFX, with the platform's separator. A candidate whose source is unknown is left
// out; none is checked for existence or created.
std::vector<PerfLogFolder> PerfLogCandidates(const PerfFolderSources& sources);

// "perf.log" in the current folder, for a log switched on when no candidate exists.
const NativePath& PerfLogWithoutFolder();

} // namespace fx
