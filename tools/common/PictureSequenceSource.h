// Numbered pictures or the pictures of a folder, read one at a time.
#pragma once

#include "FrameSource.h"

#include <filesystem>
#include <vector>

namespace toolsupport {

struct SequenceFile {
    std::filesystem::path path;
    uint64_t number = 0;
};

class PictureSequenceSource : public FrameSource {
public:
    PictureSequenceSource(std::vector<SequenceFile> files, WarningSink warn)
        : files(std::move(files)), warn(std::move(warn)) {}

    std::optional<SourceFrame> Next() override;
    std::optional<uint64_t> FrameCount() const override { return files.size(); }

private:
    std::vector<SequenceFile> files;
    WarningSink warn;
    size_t next = 0;
};

} // namespace toolsupport
