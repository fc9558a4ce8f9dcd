/*
 * Writes each picture under a temporary name and gives the files their final names together in
 * Commit. Write claims the name, checks it, creates the pending file and hands the picture to the
 * background writer; Commit finishes the writer before renaming. A sink destroyed without a commit
 * drops its temporary files first and then the folder made for it. The standard output sink holds
 * encoded bytes until its Commit.
 */
#include "PictureFilesSink.h"

#include "ToolError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace toolsupport {
namespace {

[[noreturn]] void Fail(const std::filesystem::path& path, int error) {
    throw ToolError(ExitCode::RenderFailed,
                    "cannot write " + path.string() + ": " + std::strerror(error));
}

} // namespace

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        Fail(path, errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved because fclose may overwrite errno.
    const int writeError = errno;
    // fclose comes first so that the file is closed even after a short write. Buffered bytes may
    // fail to reach the disk only at this point.
    if (std::fclose(file) != 0 || !written)
        Fail(path, written ? errno : writeError);
}

PictureFilesSink::~PictureFilesSink() {
    // No worker may write a temporary file after it is removed.
    writer.Stop();
    pending.clear();
    if (!committed && !createdFolder.empty()) {
        std::error_code ignored;
        // remove deletes a folder only when it is empty, which is why the pending files are
        // cleared first.
        std::filesystem::remove(createdFolder, ignored);
    }
}

void PictureFilesSink::Write(const SourceFrame& frame, const headless::Image& picture) {
    const std::filesystem::path name = naming(frame);
    if (!names.insert(name).second)
        throw ToolError(ExitCode::BadFile,
                        "two frames would both be written to " + name.string() +
                            " (input files that differ only in their extension?)");
    guard.Check(name);
    PendingFile file = PendingFile::Create(name);
    writer.Write(picture, file.TemporaryPath());
    pending.push_back(std::move(file));
}

void PictureFilesSink::Commit() {
    writer.Finish();
    // All names are checked before the first rename, so a refusal here leaves no file renamed.
    for (const PendingFile& file : pending)
        guard.Check(file.FinalPath());
    for (PendingFile& file : pending)
        file.Commit();
    committed = true;
}

void StandardOutputPictureSink::Write(const SourceFrame&, const headless::Image& picture) {
    // A further Write replaces the bytes, so only the last picture is sent.
    bytes = EncodePicture(picture, settings);
}

void StandardOutputPictureSink::Commit() {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
        std::fflush(stdout) != 0)
        throw ToolError(ExitCode::RenderFailed,
                        std::string("cannot write to standard output: ") + std::strerror(errno));
}

} // namespace toolsupport
