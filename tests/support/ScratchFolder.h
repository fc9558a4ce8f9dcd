// A fresh folder under the test's temporary directory, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace testsupport {

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
    // Every entry below the folder, hidden ones included, as paths relative to it.
    std::set<std::string> Entries() const;
    // The same entries with what each holds: a file's bytes, a link's target, nothing for a
    // folder.
    std::map<std::string, std::string> Contents() const;

private:
    std::filesystem::path path;
};

} // namespace testsupport
