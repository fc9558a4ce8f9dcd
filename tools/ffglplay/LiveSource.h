// Where the player's frames come from: a looping video file, a still picture, a camera or the
// built-in test picture. Frames are straight alpha, row 0 at the bottom.
#pragma once

#include "FrameSource.h"
#include "Image.h"
#include "VideoSink.h"

#include <memory>
#include <optional>
#include <string>

namespace ffglplay {

// Next, Position and Seek belong to the thread that decodes; the rest reads only what was known
// when the source was opened, and Interrupt is for any thread.
class LiveSource {
public:
    virtual ~LiveSource() = default;

    // The file or device, for the panel and for messages.
    virtual std::string Name() const = 0;
    virtual double FramesPerSecond() const = 0;
    // The next frame in play order; a video starts again after its last. Throws
    // toolsupport::ToolError (bad file) when the input fails, e.g. a camera that went away.
    virtual headless::Image Next() = 0;
    // The time of the frame Next gave last, in the source's own time.
    virtual double Position() const = 0;
    // A picture that never changes: nothing to pause, step or play faster.
    virtual bool IsStill() const { return false; }
    // Empty for sources without an end, which cannot seek either.
    virtual std::optional<double> Duration() const { return std::nullopt; }
    // The next frame is the one at that time (limited to the source's span).
    virtual void Seek(double) {}
    // The source's sound from that time on, for a recording.
    virtual std::optional<toolsupport::AudioTrack> AudioFrom(double) const { return std::nullopt; }
    // Makes a Next that waits for its decoder, now or later, fail at once: the source is closing.
    virtual void Interrupt() {}
};

// INPUT as the command line takes it: a video or picture file, "camera" or "camera:DEVICE",
// "test" or empty. Throws toolsupport::ToolError (bad file) when it cannot be read.
std::unique_ptr<LiveSource> OpenLiveSource(const std::string& input,
                                           const toolsupport::WarningSink& warn);

} // namespace ffglplay
