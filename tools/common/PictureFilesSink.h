// Pictures: one file, numbered files, or files named after the input's in a folder.
#pragma once

#include "BackgroundPictureWriter.h"
#include "FrameSink.h"
#include "OutputGuard.h"
#include "PendingFile.h"
#include "PictureEncoding.h"

#include <filesystem>
#include <functional>
#include <set>
#include <vector>

namespace toolsupport {

class PictureFilesSink : public FrameSink {
public:
    using Naming = std::function<std::filesystem::path(const SourceFrame&)>;

    // Every name is checked with the guard before it is written and again before it is
    // committed; the pictures are encoded beside the render, and a failure there ends the next
    // Write or the Commit. createdFolder: a folder the tool made for this output, removed again
    // when the output is not committed and the folder is empty.
    PictureFilesSink(Naming naming, PictureSettings settings, const OutputGuard& guard,
                     std::filesystem::path createdFolder = {})
        : naming(std::move(naming)), guard(guard), createdFolder(std::move(createdFolder)),
          writer(settings) {}
    ~PictureFilesSink() override;

    void Write(const SourceFrame& frame, const headless::Image& picture) override;
    void Commit() override;

private:
    Naming naming;
    const OutputGuard& guard;
    std::filesystem::path createdFolder;
    std::set<std::filesystem::path> names;
    std::vector<PendingFile> pending;
    BackgroundPictureWriter writer;
    bool committed = false;
};

// One picture on standard output, written when the render has succeeded.
class StandardOutputPictureSink : public FrameSink {
public:
    explicit StandardOutputPictureSink(PictureSettings settings) : settings(settings) {}

    void Write(const SourceFrame& frame, const headless::Image& picture) override;
    void Commit() override;

private:
    PictureSettings settings;
    std::vector<uint8_t> bytes;
};

// Writes bytes to the file at path, replacing it. Throws ToolError (render failed).
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

} // namespace toolsupport
