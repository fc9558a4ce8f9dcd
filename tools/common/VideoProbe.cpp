#include "VideoProbe.h"

#include "ChildProcess.h"
#include "NumberText.h"
#include "ToolError.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace toolsupport {
namespace {

std::optional<double> Decimal(const std::string& text) {
    const std::optional<double> value = ParseExact<double>(text);
    if (!value || !std::isfinite(*value) || *value < 0.0)
        return std::nullopt;
    return value;
}

// The named member, or null when there is none or nothing that holds members.
const nlohmann::json& Member(const nlohmann::json& object, const char* key) {
    static const nlohmann::json none;
    if (!object.is_object())
        return none;
    const auto found = object.find(key);
    return found != object.end() ? *found : none;
}

// ffprobe leaves out what it does not know; a value of another type is as unknown as that.
std::string Field(const nlohmann::json& section, const char* key) {
    const nlohmann::json& value = Member(section, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

} // namespace

std::string FfmpegFileName(const std::filesystem::path& path) {
    return "file:" + std::filesystem::absolute(path).string();
}

VideoFacts ProbeVideo(const std::filesystem::path& path) {
    ChildProcess probe = ChildProcess::Start(
        {"ffprobe", "-v", "error", "-of", "json", "-show_entries",
         "stream=codec_type,avg_frame_rate,r_frame_rate,nb_frames,duration:format=duration",
         FfmpegFileName(path)},
        ChildProcess::Input::Null, ChildProcess::Output::Pipe);
    const std::string report = probe.ReadAll();
    if (probe.Finish() != 0)
        throw ToolError(ExitCode::BadFile,
                        path.string() + ": ffprobe cannot read it: " + probe.Complaint());

    // An answer that is not JSON names no stream, as one without a video stream.
    const nlohmann::json parsed = nlohmann::json::parse(report, nullptr, false);
    const nlohmann::json& streams = Member(parsed, "streams");
    const nlohmann::json& format = Member(parsed, "format");

    VideoFacts facts;
    const nlohmann::json* video = nullptr;
    if (streams.is_array()) {
        for (const nlohmann::json& stream : streams) {
            const std::string type = Field(stream, "codec_type");
            if (type == "video" && video == nullptr)
                video = &stream;
            facts.hasAudio = facts.hasAudio || type == "audio";
        }
    }
    if (video == nullptr)
        throw ToolError(ExitCode::BadFile, path.string() + ": no video stream in it");
    facts.frameRate = FrameRate::Parse(Field(*video, "avg_frame_rate"));
    if (!facts.frameRate)
        facts.frameRate = FrameRate::Parse(Field(*video, "r_frame_rate"));
    facts.durationSeconds = Decimal(Field(*video, "duration"));
    if (!facts.durationSeconds)
        facts.durationSeconds = Decimal(Field(format, "duration"));
    if (const auto frames = Decimal(Field(*video, "nb_frames")); frames && *frames >= 1.0) {
        facts.frameCount = static_cast<uint64_t>(*frames);
        facts.frameCountStated = true;
    } else if (facts.frameRate && facts.durationSeconds && *facts.durationSeconds > 0.0) {
        facts.frameCount = static_cast<uint64_t>(
            std::llround(*facts.durationSeconds * facts.frameRate->FramesPerSecond()));
    }
    return facts;
}

} // namespace toolsupport
