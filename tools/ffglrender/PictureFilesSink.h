// PNG pictures: one file, numbered files, or files named after the input's in a folder.
#pragma once

#include "FrameSink.h"
#include "PendingFile.h"

#include <filesystem>
#include <functional>
#include <set>
#include <vector>

namespace ffglrender {

class PictureFilesSink : public FrameSink {
public:
    using Naming = std::function<std::filesystem::path(const SourceFrame&)>;

    // createdFolder: a folder the tool made for this output, removed again when the output is
    // not committed and the folder is empty.
    PictureFilesSink(Naming naming, std::filesystem::path createdFolder = {})
        : naming(std::move(naming)), createdFolder(std::move(createdFolder)) {}
    ~PictureFilesSink() override;

    void Write(const SourceFrame& frame, const headless::Image& picture) override;
    void Commit() override;

private:
    Naming naming;
    std::filesystem::path createdFolder;
    std::set<std::filesystem::path> names;
    std::vector<PendingFile> pending;
    bool committed = false;
};

} // namespace ffglrender
