// The frames of a video file's first video stream, decoded by an ffmpeg process and read from
// its standard output as PAM pictures, each of which states its own size.
#pragma once

#include "ChildProcess.h"
#include "FrameSource.h"

#include <filesystem>

namespace ffglrender {

class VideoSource : public FrameSource {
public:
    // Starts the decoder. frameLimit stops it after that many frames; expectedFrames is the
    // count ffprobe gave, if any.
    VideoSource(const std::filesystem::path& path, std::optional<uint64_t> frameLimit,
                std::optional<uint64_t> expectedFrames);

    // Throws ToolError (bad file) when ffmpeg fails or sends something that is not a frame.
    std::optional<SourceFrame> Next() override;
    std::optional<uint64_t> FrameCount() const override { return expectedFrames; }

private:
    // False at the clean end of the output, before a new frame begins.
    bool ReadHeaderLine(std::string& line);
    [[noreturn]] void FailDecoding(const std::string& reason);

    std::filesystem::path path;
    std::string stem;
    std::optional<uint64_t> expectedFrames;
    toolsupport::ChildProcess decoder;
    uint64_t given = 0;
};

} // namespace ffglrender
