/*
 * Writes each frame to a pending file at once and gives the files their final names together in
 * Commit.
 */
#include "PictureFilesSink.h"

#include "ImageFile.h"
#include "ToolError.h"

#include <stdexcept>
#include <system_error>

namespace ffglrender {

PictureFilesSink::~PictureFilesSink() {
    // The pending files are dropped first because remove deletes a folder only when it is empty.
    // Its error is swallowed, as a destructor must not throw.
    pending.clear();
    if (!committed && !createdFolder.empty()) {
        std::error_code ignored;
        std::filesystem::remove(createdFolder, ignored);
    }
}

void PictureFilesSink::Write(const SourceFrame& frame, const headless::Image& picture) {
    const std::filesystem::path name = naming(frame);
    // Checked before a file is created, since a repeated name would replace the earlier picture.
    if (!names.insert(name).second)
        throw ToolError(ExitCode::BadFile,
                        "two frames would both be written to " + name.string() +
                            " (input files that differ only in their extension?)");
    PendingFile file = PendingFile::Create(name);
    try {
        headless::WritePng(picture, file.TemporaryPath());
    } catch (const std::runtime_error& error) {
        throw ToolError(ExitCode::RenderFailed, error.what());
    }
    pending.push_back(std::move(file));
}

void PictureFilesSink::Commit() {
    for (PendingFile& file : pending)
        file.Commit();
    committed = true;
}

} // namespace ffglrender
