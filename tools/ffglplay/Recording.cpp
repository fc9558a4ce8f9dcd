/*
 * Encodes the pictures into a pending file as they come and notes which stretches of the source's
 * sound they cover. The sound itself is read only in Finish, where ffmpeg joins it to the copied
 * pictures in a second pending file. LeaveOutSound can therefore still drop it for the whole
 * recording at any time before that.
 */
#include "Recording.h"

#include "ChildProcess.h"
#include "ToolError.h"
#include "VideoProbe.h"

#include <cmath>
#include <cstring>

namespace ffglplay {
namespace {

namespace fs = std::filesystem;

// A picture this many frames off the sound's time starts a new part of the sound: a loop, a
// seek, or a window that fell behind so far that playback gave up catching up.
constexpr double framesOffForNewPart = 4.5;

} // namespace

// Keeps a reference to container, which must outlive the recording. A container without audio
// drops the sound here, and Finish then gives no reason for its absence.
Recording::Recording(const fs::path& path, const toolsupport::VideoContainer& container,
                     toolsupport::FrameRate rate, std::optional<fs::path> sound,
                     toolsupport::OutputGuard inputs)
    : guard(std::move(inputs)), path(path), container(container), rate(rate),
      sound(container.carriesAudio ? std::move(sound) : std::nullopt),
      pictures(toolsupport::PendingFile::Create(path)),
      sink(pictures.TemporaryPath(), container, toolsupport::VideoEncoding{rate, std::nullopt, {}},
           std::nullopt, guard) {
    guard.Check(path);
}

void Recording::Write(const headless::Image& picture, double sourceSeconds) {
    // Comes first, so a picture whose write throws is counted neither as a frame nor towards the
    // sound.
    sink.Write(toolsupport::SourceFrame{}, picture);
    ++framesGiven;
    if (!sound)
        return;
    const double frame = 1.0 / rate.FramesPerSecond();
    // Compares the source's time with where the last part would have got to. At 30 frames a
    // second, a part from 10.0 with 60 frames expects 12.0 and allows 0.15 s either way: 12.1
    // continues it, 12.2 or 3.0 starts a new one.
    if (soundParts.empty() ||
        std::abs(sourceSeconds - (soundParts.back().start +
                                  static_cast<double>(soundParts.back().frames) * frame)) >
            framesOffForNewPart * frame)
        soundParts.push_back({sourceSeconds, 0});
    ++soundParts.back().frames;
}

void Recording::LeaveOutSound(const std::string& why) {
    // The first reason stays, and nothing takes it back.
    if (sound && withoutSound.empty())
        withoutSound = why;
}

// Each part cut from the source's sound and padded with silence where the sound is shorter
// than the pictures, so that every later part keeps its place.
void Recording::AddSound(const fs::path& output) const {
    std::string graph;
    std::string parts;
    const double frame = 1.0 / rate.FramesPerSecond();
    for (size_t index = 0; index < soundParts.size(); ++index) {
        const std::string duration =
            std::to_string(static_cast<double>(soundParts[index].frames) * frame);
        const std::string label = "[s" + std::to_string(index) + "]";
        // For 60 frames at 30 a second from 10.0, this cuts 2 s of sound, moves its timestamps to
        // zero, pads it to 2 s if the source ends early, and trims it to that length again.
        graph += "[1:a:0]atrim=start=" + std::to_string(soundParts[index].start) +
                 ":duration=" + duration + ",asetpts=PTS-STARTPTS,apad=whole_dur=" + duration +
                 ",atrim=duration=" + duration + label + ";";
        parts += label;
    }
    // Two parts end as "[s0][s1]concat=n=2:v=0:a=1[sound]".
    graph += parts + "concat=n=" + std::to_string(soundParts.size()) + ":v=0:a=1[sound]";
    std::vector<std::string> arguments{"ffmpeg",
                                       "-nostdin",
                                       "-hide_banner",
                                       "-loglevel",
                                       "error",
                                       "-y",
                                       "-i",
                                       toolsupport::FfmpegFileName(pictures.TemporaryPath()),
                                       "-i",
                                       toolsupport::FfmpegFileName(*sound),
                                       "-filter_complex",
                                       graph,
                                       "-map",
                                       "0:v:0",
                                       "-map",
                                       "[sound]",
                                       "-c:v",
                                       "copy"};
    // Moves the index to the front of the file, so that playback can start before all of it is
    // loaded; an option of these muxers.
    if (std::strcmp(container.muxer, "mp4") == 0 || std::strcmp(container.muxer, "mov") == 0) {
        arguments.emplace_back("-movflags");
        arguments.emplace_back("+faststart");
    }
    arguments.push_back(toolsupport::FfmpegFileName(output));
    const toolsupport::ChildRun run = toolsupport::RunChild(arguments);
    if (run.exitStatus != 0)
        throw toolsupport::ToolError(toolsupport::ExitCode::RenderFailed,
                                     "ffmpeg cannot add the sound to " + path.string() + ": " +
                                         run.errors);
}

Recording::Result Recording::Finish() {
    // Must come first, as both branches read the file the sink wrote.
    sink.Commit();
    Result result{0, withoutSound};
    // Without a written frame there are no parts, and the filter graph would have nothing to join.
    if (sound && withoutSound.empty() && !soundParts.empty()) {
        toolsupport::PendingFile withSound = toolsupport::PendingFile::Create(path);
        AddSound(withSound.TemporaryPath());
        result.frames = toolsupport::CountVideoFrames(withSound.TemporaryPath());
        // Checked again right before the commit, since path may have come to name an input while
        // recording.
        guard.Check(path);
        withSound.Commit();
    } else {
        result.frames = toolsupport::CountVideoFrames(pictures.TemporaryPath());
        guard.Check(path);
        pictures.Commit();
    }
    return result;
}

} // namespace ffglplay
