/*
 * Plays a video file as an endless stream by replacing the decoder whenever playback has to jump.
 * The constructor, Seek and the wrap in Next all go through StartAt, which also resets the two
 * numbers Position is computed from. The decoder lock covers that replacement and Interrupt, which
 * may come from another thread.
 */
#include "LoopingVideoSource.h"

#include "ToolError.h"

#include <algorithm>

namespace ffglplay {

LoopingVideoSource::LoopingVideoSource(std::filesystem::path path, toolsupport::WarningSink warn)
    : path(std::move(path)), warn(std::move(warn)), facts(toolsupport::ProbeVideo(this->path)) {
    // A probe without a frame rate leaves the default of 30 in place.
    if (facts.frameRate)
        framesPerSecond = facts.frameRate->FramesPerSecond();
    if (const std::string sizeChange = toolsupport::SizeChangeWarning(this->path, facts);
        !sizeChange.empty())
        this->warn(sizeChange);
    StartAt(0.0);
}

void LoopingVideoSource::StartAt(double seconds) {
    const std::lock_guard<std::mutex> hold(decoderLock);
    // The flag is not cleared again, so a wrap or seek after Interrupt throws here instead of
    // starting a fresh decoder that nobody would stop.
    if (interrupted)
        throw toolsupport::ToolError(toolsupport::ExitCode::BadFile,
                                     path.string() + ": decoding was stopped");
    decoder.reset();
    startSeconds = seconds;
    given = 0;
    decoder.emplace(path,
                    toolsupport::VideoSpan{seconds > 0.0 ? std::optional(seconds) : std::nullopt,
                                           std::nullopt, std::nullopt},
                    std::nullopt, false, facts, warn);
}

headless::Image LoopingVideoSource::Next() {
    std::optional<toolsupport::SourceFrame> frame = decoder->Next();
    if (!frame) {
        // The end, or a seek past the last frame: from the start again.
        StartAt(0.0);
        frame = decoder->Next();
        if (!frame)
            throw toolsupport::ToolError(toolsupport::ExitCode::BadFile,
                                         path.string() + ": the video has no frames");
    }
    ++given;
    return std::move(frame->picture);
}

double LoopingVideoSource::Position() const {
    // Started at 2.0 s with 25 frames per second, the third frame given is at 2.0 + 2 / 25 = 2.08
    // s.
    return startSeconds + static_cast<double>(given > 0 ? given - 1 : 0) / framesPerSecond;
}

void LoopingVideoSource::Seek(double seconds) {
    const double end = facts.durationSeconds.value_or(0.0);
    // A seek to 12 s in a 10 s video at 25 frames per second lands on 9.96 s, one frame before the
    // end.
    if (end > 0.0 && seconds >= end)
        seconds = end - 1.0 / framesPerSecond;
    StartAt(std::max(0.0, seconds));
}

void LoopingVideoSource::Interrupt() {
    const std::lock_guard<std::mutex> hold(decoderLock);
    interrupted = true;
    if (decoder)
        decoder->Interrupt();
}

std::optional<toolsupport::AudioTrack> LoopingVideoSource::AudioFrom(double seconds) const {
    if (!facts.hasAudio)
        return std::nullopt;
    return toolsupport::AudioTrack{path, seconds > 0.0 ? std::optional(seconds) : std::nullopt,
                                   std::nullopt, 1.0};
}

} // namespace ffglplay
