/*
 * Runs ffprobe on a file and reduces its text report to the facts a render needs: frame rate,
 * duration, frame count and whether there is audio. The report is first sorted into one key-value
 * map per stream and one for the container. The facts are then read from the first video stream,
 * with fallbacks where a field is unusable.
 */
#include "VideoProbe.h"

#include "ChildProcess.h"
#include "NumberText.h"
#include "ToolError.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ffglrender {
namespace {

// Text that does not parse, infinities, NaN and negative numbers all come back empty, so callers
// can move on to their next source.
std::optional<double> Decimal(const std::string& text) {
    const std::optional<double> value = toolsupport::ParseExact<double>(text);
    if (!value || !std::isfinite(*value) || *value < 0.0)
        return std::nullopt;
    return value;
}

using ProbedFields = std::map<std::string, std::string>;

std::string Field(const ProbedFields& fields, const std::string& key) {
    const auto found = fields.find(key);
    return found != fields.end() ? found->second : std::string();
}

} // namespace

// The prefix keeps ffmpeg from taking a name with a colon, such as "a:b.mp4", for a protocol, or
// one with a leading dash for an option.
std::string FfmpegFileName(const std::filesystem::path& path) {
    return "file:" + std::filesystem::absolute(path).string();
}

VideoFacts ProbeVideo(const std::filesystem::path& path) {
    using toolsupport::ChildProcess;
    ChildProcess probe = ChildProcess::Start(
        {"ffprobe", "-v", "error", "-show_entries",
         "stream=codec_type,avg_frame_rate,r_frame_rate,nb_frames,duration:format=duration",
         FfmpegFileName(path)},
        ChildProcess::Input::Null, ChildProcess::Output::Pipe);
    // The pipe is read to its end before the exit code is asked for, since a child blocked on a
    // full pipe cannot exit.
    const std::string report = probe.ReadAll();
    if (probe.Finish() != 0)
        throw ToolError(ExitCode::BadFile,
                        path.string() + ": ffprobe cannot read it: " + probe.Complaint());

    // "[STREAM]" and "[FORMAT]" open a section, "key=value" lines fill it.
    std::vector<ProbedFields> streams;
    ProbedFields format;
    ProbedFields* section = nullptr;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line == "[STREAM]") {
            // Growing the vector may move the earlier maps, so the pointer is set anew with each
            // stream.
            section = &streams.emplace_back();
        } else if (line == "[FORMAT]") {
            section = &format;
        } else if (line.rfind("[/", 0) == 0) {
            section = nullptr;
        } else if (const size_t equals = line.find('=');
                   section != nullptr && equals != std::string::npos) {
            section->emplace(line.substr(0, equals), line.substr(equals + 1));
        }
    }

    VideoFacts facts;
    // This may point into the vector because no stream is added after parsing.
    const ProbedFields* video = nullptr;
    for (const ProbedFields& stream : streams) {
        const std::string type = Field(stream, "codec_type");
        if (type == "video" && video == nullptr)
            video = &stream;
        facts.hasAudio = facts.hasAudio || type == "audio";
    }
    if (video == nullptr)
        throw ToolError(ExitCode::BadFile, path.string() + ": no video stream in it");
    facts.frameRate = FrameRate::Parse(Field(*video, "avg_frame_rate"));
    if (!facts.frameRate)
        facts.frameRate = FrameRate::Parse(Field(*video, "r_frame_rate"));
    facts.durationSeconds = Decimal(Field(*video, "duration"));
    if (!facts.durationSeconds)
        facts.durationSeconds = Decimal(Field(format, "duration"));
    // A stated count of at least 1 wins. Otherwise the count is estimated, and frameCountStated is
    // not set: 10.01 seconds at 30000/1001 frames per second rounds to 300.
    if (const auto frames = Decimal(Field(*video, "nb_frames")); frames && *frames >= 1.0) {
        facts.frameCount = static_cast<uint64_t>(*frames);
        facts.frameCountStated = true;
    } else if (facts.frameRate && facts.durationSeconds && *facts.durationSeconds > 0.0) {
        facts.frameCount = static_cast<uint64_t>(
            std::llround(*facts.durationSeconds * facts.frameRate->FramesPerSecond()));
    }
    return facts;
}

} // namespace ffglrender
