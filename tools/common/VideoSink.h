// A video file, or video on standard output, encoded by an ffmpeg process that reads raw RGBA
// frames from a pipe.
#pragma once

#include "ChildProcess.h"
#include "FrameRate.h"
#include "FrameSink.h"
#include "OutputGuard.h"
#include "PendingFile.h"
#include "VideoContainers.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace toolsupport {

// The audio of the input video, cut and retimed the way its frames were.
struct AudioTrack {
    std::filesystem::path file;
    // The part of the file that was rendered, in the file's own time.
    std::optional<double> startSeconds;
    std::optional<double> durationSeconds;
    // Output frame rate over the file's own: above 1 the rendered video plays faster, and so
    // must the audio.
    double tempo = 1.0;
};

struct VideoEncoding {
    FrameRate rate = FrameRate::PerSecond(30);
    // Empty: the codec's default the tools choose (H.264 18, VP9 31).
    std::optional<int> crf;
    // Empty: yuv420p for H.264 and VP9, yuv444p for y4m, ffmpeg's choice for the others.
    std::string pixelFormat;
};

class VideoSink : public FrameSink {
public:
    // path empty: standard output. audio goes into the video too if the container takes audio.
    VideoSink(std::filesystem::path path, const VideoContainer& container, VideoEncoding encoding,
              std::optional<AudioTrack> audio, const OutputGuard& guard);

    // The encoder starts with the first frame, whose size every later frame must have. A side
    // that the pixel format needs even but is odd gets one more column or row repeating the
    // edge.
    void Write(const SourceFrame& frame, const headless::Image& picture) override;
    void Commit() override;

private:
    void Start(uint32_t width, uint32_t height);
    std::vector<std::string> CodecArguments() const;
    [[noreturn]] void FailEncoding();

    std::filesystem::path path;
    const VideoContainer& container;
    VideoEncoding encoding;
    std::optional<AudioTrack> audio;
    const OutputGuard& guard;
    uint32_t paddedWidth = 0;
    uint32_t paddedHeight = 0;
    // Declared before the encoder: the encoder is stopped first, then its file removed.
    std::optional<PendingFile> file;
    std::optional<ChildProcess> encoder;
    std::vector<uint8_t> rows;
};

// "atempo=2,atempo=1.5": ffmpeg's tempo filter takes factors from 0.5 to 2 per step.
std::string TempoFilter(double tempo);

} // namespace toolsupport
