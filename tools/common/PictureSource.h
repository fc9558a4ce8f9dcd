// One picture file, given once or repeated as the frames of a sequence.
#pragma once

#include "FrameSource.h"

#include <filesystem>

namespace toolsupport {

class PictureSource : public FrameSource {
public:
    // Reads the picture now. Throws ToolError (bad file) when it cannot be read.
    PictureSource(const std::filesystem::path& path, uint64_t repeats, const WarningSink& warn);

    std::optional<SourceFrame> Next() override;
    std::optional<uint64_t> FrameCount() const override { return repeats; }

private:
    headless::Image picture;
    std::string stem;
    uint64_t repeats;
    uint64_t given = 0;
};

// A PNG or JPEG picture; throws ToolError (bad file) naming the file and the reason, for one too
// large to render before it is decoded. A damaged file that still decodes is rendered and warned
// about.
headless::Image ReadPicture(const std::filesystem::path& path, const WarningSink& warn);

} // namespace toolsupport
