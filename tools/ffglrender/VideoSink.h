// A video file encoded by an ffmpeg process that reads raw RGBA frames from a pipe.
#pragma once

#include "ChildProcess.h"
#include "FrameRate.h"
#include "FrameSink.h"
#include "PendingFile.h"
#include "VideoContainers.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace ffglrender {

class VideoSink : public FrameSink {
public:
    // audioSource: a file whose audio streams go into the video too, if the container takes
    // audio.
    VideoSink(std::filesystem::path path, const VideoContainer& container, FrameRate rate,
              std::optional<std::filesystem::path> audioSource);

    // The encoder starts with the first frame, whose size every later frame must have.
    void Write(const SourceFrame& frame, const headless::Image& picture) override;
    void Commit() override;

private:
    void Start(uint32_t width, uint32_t height);
    [[noreturn]] void FailEncoding();

    std::filesystem::path path;
    const VideoContainer& container;
    FrameRate rate;
    std::optional<std::filesystem::path> audioSource;
    // Declared before the encoder: the encoder is stopped first, then its file removed.
    std::optional<PendingFile> file;
    std::optional<toolsupport::ChildProcess> encoder;
    std::vector<uint8_t> rows;
};

} // namespace ffglrender
