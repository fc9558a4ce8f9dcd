// A video file decoded by ffmpeg (the path ffglrender reads video through), started again at its
// end and at every seek.
#pragma once

#include "LiveSource.h"
#include "VideoProbe.h"
#include "VideoSource.h"

#include <filesystem>
#include <mutex>

namespace ffglplay {

class LoopingVideoSource : public LiveSource {
public:
    // Throws toolsupport::ToolError (bad file) when ffprobe finds no video in the file.
    LoopingVideoSource(std::filesystem::path path, toolsupport::WarningSink warn);

    std::string Name() const override { return path.string(); }
    double FramesPerSecond() const override { return framesPerSecond; }
    headless::Image Next() override;
    double Position() const override;
    std::optional<double> Duration() const override { return facts.durationSeconds; }
    void Seek(double seconds) override;
    std::optional<toolsupport::AudioTrack> AudioFrom(double seconds) const override;
    void Interrupt() override;

private:
    void StartAt(double seconds);

    std::filesystem::path path;
    toolsupport::WarningSink warn;
    toolsupport::VideoFacts facts;
    double framesPerSecond = 30.0;
    // Held while the decoder is replaced, which Interrupt must not meet half done.
    std::mutex decoderLock;
    bool interrupted = false;
    std::optional<toolsupport::VideoSource> decoder;
    double startSeconds = 0.0;
    // Frames given since the decoder started.
    uint64_t given = 0;
};

} // namespace ffglplay
