// The window's output recorded as a video at a constant frame rate, with the parts of the
// source's sound that played while it was recorded, followed through loops and seeks.
#pragma once

#include "FrameRate.h"
#include "Image.h"
#include "OutputGuard.h"
#include "PendingFile.h"
#include "VideoContainers.h"
#include "VideoSink.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ffglplay {

class Recording {
public:
    // sound: the file whose sound the source plays, if it has any. Throws toolsupport::ToolError
    // when path is a file the player reads, which the recording must not replace.
    Recording(const std::filesystem::path& path, const toolsupport::VideoContainer& container,
              toolsupport::FrameRate rate, std::optional<std::filesystem::path> sound,
              toolsupport::OutputGuard inputs);

    const std::filesystem::path& Path() const { return path; }
    double FramesPerSecond() const { return rate.FramesPerSecond(); }
    uint64_t FramesGiven() const { return framesGiven; }
    // The next frame of the recording, showing the source at that time of its own. Throws
    // toolsupport::ToolError.
    void Write(const headless::Image& picture, double sourceSeconds);
    // The sound cannot follow the picture (paused, or at another speed): none is recorded.
    void LeaveOutSound(const std::string& why);

    struct Result {
        // As the written file holds them.
        uint64_t frames = 0;
        // Why the recording has no sound, when the source had some.
        std::string withoutSound;
    };
    // Writes the file and puts it in place. Throws toolsupport::ToolError.
    Result Finish();

private:
    // Source sound from start on, for frames of the recording.
    struct SoundPart {
        double start = 0.0;
        uint64_t frames = 0;
    };
    void AddSound(const std::filesystem::path& output) const;

    toolsupport::OutputGuard guard;
    std::filesystem::path path;
    const toolsupport::VideoContainer& container;
    toolsupport::FrameRate rate;
    std::optional<std::filesystem::path> sound;
    std::string withoutSound;
    std::vector<SoundPart> soundParts;
    // The pictures without sound, under a hidden name until they are the recording.
    toolsupport::PendingFile pictures;
    toolsupport::VideoSink sink;
    uint64_t framesGiven = 0;
};

} // namespace ffglplay
