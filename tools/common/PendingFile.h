// An output file that appears under its name only once it is complete: it is written under a
// hidden temporary name in the same folder and renamed at the end, which replaces an existing
// file of that name in one step. A pending file that is never committed is removed.
#pragma once

#include <filesystem>

namespace toolsupport {

class PendingFile {
public:
    // Creates the temporary file, "." + name + ".partial-XXXXXX" + the name's extension (so
    // that ffmpeg still sees the container's extension), the name cut short so that the whole
    // fits in the longest name the folder takes. Throws ToolError (render failed) when the
    // folder does not take it.
    static PendingFile Create(const std::filesystem::path& finalPath);

    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile();

    const std::filesystem::path& TemporaryPath() const { return temporaryPath; }
    const std::filesystem::path& FinalPath() const { return finalPath; }

    // Renames the temporary file to the final name, with the permissions of the file it
    // replaces. Throws ToolError (render failed).
    void Commit();
    // Removes the temporary file now; nothing happens when there is none.
    void Discard() noexcept;
    // Removes the temporary file of every pending file alive, for an ending of the process that
    // runs no destructor.
    static void DiscardAllAlive() noexcept;

private:
    PendingFile(std::filesystem::path temporaryPath, std::filesystem::path finalPath)
        : temporaryPath(std::move(temporaryPath)), finalPath(std::move(finalPath)) {}

    // Empty once committed or discarded.
    std::filesystem::path temporaryPath;
    std::filesystem::path finalPath;
};

} // namespace toolsupport
