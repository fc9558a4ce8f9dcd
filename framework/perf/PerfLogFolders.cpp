/*
 * Builds the ordered list of folders that may hold the performance log. Folder sources come from
 * the platform, and each known one becomes a path with its marker and log names already joined on.
 * Nothing here touches the disk.
 */
#include "PerfLogFolders.h"

#include "Environment.h"
#include "UserFolders.h"

#include <initializer_list>

namespace fx {

namespace {

constexpr const char* MarkerName = "perf_on";
constexpr const char* LogName = "perf.log";

// The path must already end in a separator, since the file names are appended directly. It is
// moved out last because both names are built from it.
PerfLogFolder FolderAt(std::string path) {
    PerfLogFolder folder;
    folder.marker = ToNativePath(path + MarkerName);
    folder.log = ToNativePath(path + LogName);
    folder.path = std::move(path);
    return folder;
}

// With "/home/u" and the names Documents and KorvoFX, this adds "/home/u/Documents/KorvoFX/". An
// empty source adds nothing, or the path would start at the root.
void AddBelow(std::vector<PerfLogFolder>& candidates, const std::string& source,
              std::initializer_list<const char*> names) {
    if (source.empty())
        return;
    std::string path = source;
    for (const char* name : names) {
        path += PathSeparator;
        path += name;
    }
    path += PathSeparator;
    candidates.push_back(FolderAt(std::move(path)));
}

} // namespace

PerfFolderSources PlatformPerfFolderSources() {
    PerfFolderSources sources;
    sources.documents = UserDocumentsFolder();
    sources.oneDrive = EnvironmentText("OneDrive");
    sources.profile = UserProfileFolder();
    sources.publicFolder = EnvironmentText("PUBLIC");
    return sources;
}

std::vector<PerfLogFolder> PerfLogCandidates(const PerfFolderSources& sources) {
    std::vector<PerfLogFolder> candidates;
    AddBelow(candidates, sources.documents, {"KorvoFX"});
    AddBelow(candidates, sources.oneDrive, {"Documents", "KorvoFX"});
    AddBelow(candidates, sources.profile, {"Documents", "KorvoFX"});
    AddBelow(candidates, sources.publicFolder, {"Documents", "KorvoFX"});
    return candidates;
}

const NativePath& PerfLogWithoutFolder() {
    static const NativePath log = ToNativePath(LogName);
    return log;
}

} // namespace fx
