// Pictures: one file, numbered files, or files named after the input's in a folder.
#pragma once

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
    // committed. createdFolder: a folder the tool made for this output, removed again when the
    // output is not committed and the folder is empty.
    PictureFilesSink(Naming naming, PictureFormat format, int quality, const OutputGuard& guard,
                     std::filesystem::path createdFolder = {})
        : naming(std::move(naming)), format(format), quality(quality), guard(guard),
          createdFolder(std::move(createdFolder)) {}
    ~PictureFilesSink() override;

    void Write(const SourceFrame& frame, const headless::Image& picture) override;
    void Commit() override;

private:
    Naming naming;
    PictureFormat format;
    int quality;
    const OutputGuard& guard;
    std::filesystem::path createdFolder;
    std::set<std::filesystem::path> names;
    std::vector<PendingFile> pending;
    bool committed = false;
};

// One picture on standard output, written when the render has succeeded.
class StandardOutputPictureSink : public FrameSink {
public:
    StandardOutputPictureSink(PictureFormat format, int quality)
        : format(format), quality(quality) {}

    void Write(const SourceFrame& frame, const headless::Image& picture) override;
    void Commit() override;

private:
    PictureFormat format;
    int quality;
    std::vector<uint8_t> bytes;
};

// Writes bytes to the file at path, replacing it. Throws ToolError (render failed).
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

} // namespace toolsupport
