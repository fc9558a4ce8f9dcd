// The frames of a video file's first video stream, decoded by an ffmpeg process and read from
// its standard output as PAM pictures, each of which states its own size.
#pragma once

#include "ChildProcess.h"
#include "FrameSource.h"
#include "VideoProbe.h"

#include <filesystem>

namespace toolsupport {

struct VideoSpan {
    // Where decoding starts and how long it goes on, in the file's time; empty: from the start,
    // to the end.
    std::optional<double> startSeconds;
    std::optional<double> durationSeconds;
    // Stops after this many frames.
    std::optional<uint64_t> frameLimit;
};

class VideoSource : public FrameSource {
public:
    // Starts the decoder. expectedFrames: how many frames the span holds, as far as ffprobe's
    // facts tell; exact when ffprobe read the count from the stream. A video that ends before
    // an exact count, or whose decoding ffmpeg reports errors about, is warned about.
    // Decoder errors by the first frame after a seek make the span decode once more from the
    // beginning of the file instead. facts: ffmpeg's decoder for the stream, and its key frames'
    // sizes; when those differ, every frame is fitted into the first size, keeping its aspect,
    // between black bars (ffmpeg would squash it).
    VideoSource(const std::filesystem::path& path, const VideoSpan& span,
                std::optional<uint64_t> expectedFrames, bool exact, const VideoFacts& facts,
                WarningSink warn);
    // Frames from a capture device through one of ffmpeg's input formats ("v4l2" and
    // "/dev/video0") for as long as the device sends them.
    VideoSource(const std::string& inputFormat, const std::string& device, WarningSink warn);

    // Throws ToolError (bad file) when ffmpeg fails, sends something that is not a frame, or
    // reports a damaged frame.
    std::optional<SourceFrame> Next() override;
    std::optional<uint64_t> FrameCount() const override { return expectedFrames; }
    // From another thread: a Next waiting for ffmpeg then fails at once.
    void Interrupt() { decoder.Interrupt(); }

private:
    // False at the clean end of the output, before a new frame begins.
    bool ReadHeaderLine(std::string& line);
    std::optional<SourceFrame> ReadFrame();
    [[noreturn]] void FailDecoding(const std::string& reason);
    void WarnAboutTheEnd();

    std::filesystem::path path;
    std::string stem;
    VideoSpan span;
    std::optional<uint64_t> expectedFrames;
    bool exact;
    // The arguments that name ffmpeg's input, its decoder first, and the filter its frames go
    // through (empty: none).
    std::vector<std::string> input;
    std::string filter;
    WarningSink warn;
    ChildProcess decoder;
    uint64_t given = 0;
};

// One line for the warning about a video whose size changes part way, naming its sizes and what
// VideoSource makes of them; empty for a video of one size.
std::string SizeChangeWarning(const std::filesystem::path& path, const VideoFacts& facts);

} // namespace toolsupport
