/*
 * Runs ffprobe as a child process and turns its answers into facts about a video. ProbeVideo()
 * reads the stream and file sections of a JSON report, and has the key frames decoded in a second
 * run to collect their sizes. The JSON helpers turn a missing or mistyped value into null, an
 * empty string or 0, so a sparse report leaves facts unset instead of failing. Counting frames and
 * checking for a variable rate are separate runs over the packets, which callers ask for on their
 * own.
 */
#include "VideoProbe.h"

#include "ChildProcess.h"
#include "FfmpegComplaint.h"
#include "NumberText.h"
#include "ToolError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace toolsupport {
namespace {

// Refuses negative and non-finite values as well as text that is no number, so callers can use the
// result in arithmetic without checking it again.
std::optional<double> Decimal(const std::string& text) {
    const std::optional<double> value = ParseExact<double>(text);
    if (!value || !std::isfinite(*value) || *value < 0.0)
        return std::nullopt;
    return value;
}

// The named member, or null when there is none or nothing that holds members.
const nlohmann::json& Member(const nlohmann::json& object, const char* key) {
    // Static because the function returns a reference: the null must outlive the call. It also
    // lets lookups be chained, as in Member(*video, "tags") handed on to Field(), with no check in
    // between.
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

// 0 stands for unknown: a string, a fraction, a negative number or a missing member all give it.
uint32_t PositiveNumber(const nlohmann::json& value) {
    return value.is_number_unsigned() ? value.get<uint32_t>() : 0;
}

// "16:15"; 1 for square pixels and for what states none ("0:1", "N/A").
double PixelAspect(const std::string& text) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return 1.0;
    const std::optional<uint32_t> across = ParseExact<uint32_t>(text.substr(0, colon));
    const std::optional<uint32_t> down = ParseExact<uint32_t>(text.substr(colon + 1));
    if (!across || !down || *across == 0 || *down == 0)
        return 1.0;
    return static_cast<double>(*across) / *down;
}

// Decodes the key frames only: a size changes at one, and every frame in between has its size.
std::vector<headless::ImageSize> KeyFrameSizes(const std::filesystem::path& path) {
    ChildProcess probe = ChildProcess::Start(
        {"ffprobe", "-v", "error", "-select_streams", "v:0", "-skip_frame", "nokey",
         "-show_entries", "frame=width,height", "-of", "json", FfmpegFileName(path)},
        ChildProcess::Input::Null, ChildProcess::Output::Pipe);
    // With exceptions off, bad JSON gives a discarded value, which is no object, so Member() finds
    // no frames in it and the list stays empty.
    const nlohmann::json parsed = nlohmann::json::parse(probe.ReadAll(), nullptr, false);
    // The exit status is not looked at: sizes read before a failure are kept, and the probe as a
    // whole goes on.
    probe.Finish();
    std::vector<headless::ImageSize> sizes;
    const nlohmann::json& frames = Member(parsed, "frames");
    if (!frames.is_array())
        return sizes;
    for (const nlohmann::json& frame : frames) {
        const headless::ImageSize size{PositiveNumber(Member(frame, "width")),
                                       PositiveNumber(Member(frame, "height"))};
        // A linear search keeps the sizes in the order met, which a set would not; the first one
        // is the size the letterboxing fits every frame into.
        const bool known = std::any_of(sizes.begin(), sizes.end(), [&](const auto& met) {
            return met.width == size.width && met.height == size.height;
        });
        if (size.width > 0 && size.height > 0 && !known)
            sizes.push_back(size);
    }
    return sizes;
}

} // namespace

std::string FfmpegFileName(const std::filesystem::path& path) {
    // Made absolute, the name no longer depends on the folder the child process runs in.
    return "file:" + std::filesystem::absolute(path).string();
}

VideoFacts ProbeVideo(const std::filesystem::path& path) {
    ChildProcess probe = ChildProcess::Start(
        {"ffprobe", "-v", "error", "-of", "json", "-show_entries",
         "stream=codec_type,codec_name,width,height,sample_aspect_ratio,avg_frame_rate,r_frame_"
         "rate,nb_frames,duration:stream_tags=alpha_mode:format=duration",
         FfmpegFileName(path)},
        ChildProcess::Input::Null, ChildProcess::Output::Pipe);
    // Read to the end before waiting for the exit: a child blocked on a full pipe would never
    // finish.
    const std::string report = probe.ReadAll();
    if (probe.Finish() != 0)
        throw ToolError(ExitCode::BadFile,
                        path.string() + ": " + ComplaintInWords(probe.Complaint(), path));

    // An answer that is not JSON names no stream, as one without a video stream.
    const nlohmann::json parsed = nlohmann::json::parse(report, nullptr, false);
    const nlohmann::json& streams = Member(parsed, "streams");
    const nlohmann::json& format = Member(parsed, "format");

    VideoFacts facts;
    const nlohmann::json* video = nullptr;
    if (streams.is_array()) {
        for (const nlohmann::json& stream : streams) {
            const std::string type = Field(stream, "codec_type");
            // The first video stream wins. The loop still runs on, because an audio stream may
            // come after it. The pointer refers into parsed, which must therefore live as long as
            // video is used.
            if (type == "video" && video == nullptr)
                video = &stream;
            facts.hasAudio = facts.hasAudio || type == "audio";
        }
    }
    if (video == nullptr)
        throw ToolError(ExitCode::BadFile, path.string() + ": no video stream in it");
    facts.width = PositiveNumber(Member(*video, "width"));
    facts.height = PositiveNumber(Member(*video, "height"));
    facts.pixelAspect = PixelAspect(Field(*video, "sample_aspect_ratio"));
    // This run decodes every key frame of the stream, so its cost grows with the length of the
    // file.
    facts.keyFrameSizes = KeyFrameSizes(path);
    if (Field(*video, "codec_name") == "vp9" && Field(Member(*video, "tags"), "alpha_mode") == "1")
        facts.decoder = "libvpx-vp9";
    // The average rate comes first because it fits the duration; r_frame_rate is only the fallback
    // when the average does not parse.
    facts.frameRate = FrameRate::Parse(Field(*video, "avg_frame_rate"));
    if (!facts.frameRate)
        facts.frameRate = FrameRate::Parse(Field(*video, "r_frame_rate"));
    facts.durationSeconds = Decimal(Field(*video, "duration"));
    if (!facts.durationSeconds)
        facts.durationSeconds = Decimal(Field(format, "duration"));
    // A stated count of 0 counts as unknown and falls through to the estimate. There, 10 seconds
    // at 30000/1001 frames per second make 299.7, rounded to 300.
    if (const auto frames = Decimal(Field(*video, "nb_frames")); frames && *frames >= 1.0) {
        facts.frameCount = static_cast<uint64_t>(*frames);
        facts.frameCountStated = true;
    } else if (facts.frameRate && facts.durationSeconds && *facts.durationSeconds > 0.0) {
        facts.frameCount = static_cast<uint64_t>(
            std::llround(*facts.durationSeconds * facts.frameRate->FramesPerSecond()));
    }
    return facts;
}

uint64_t CountVideoFrames(const std::filesystem::path& path) {
    const ChildRun run = RunChild({"ffprobe", "-v", "error", "-select_streams", "v:0",
                                   "-count_packets", "-show_entries", "stream=nb_read_packets",
                                   "-of", "csv=p=0", FfmpegFileName(path)});
    // The line end must go before the text is parsed as a number. Text that still does not parse
    // gives 0, the same as a failed run.
    std::string count = run.output;
    while (!count.empty() && (count.back() == '\n' || count.back() == '\r'))
        count.pop_back();
    return run.exitStatus == 0 ? ParseExact<uint64_t>(count).value_or(0) : 0;
}

bool HasVariableFrameRate(const std::filesystem::path& path) {
    ChildProcess probe =
        ChildProcess::Start({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                             "packet=pts_time", "-of", "csv=p=0", FfmpegFileName(path)},
                            ChildProcess::Input::Null, ChildProcess::Output::Pipe);
    // Lines without a readable time, such as "N/A", are skipped, so a gap can span a packet that
    // states none.
    std::vector<double> times;
    // Some containers end each line with a comma of a field they leave empty.
    while (const std::optional<std::string> line = probe.ReadLine())
        if (const std::optional<double> time = ParseExact<double>(line->substr(0, line->find(','))))
            times.push_back(*time);
    probe.Finish();
    // Decoding order is not showing order.
    std::sort(times.begin(), times.end());
    // With fewer than two times these starting values remain, and 0 is not above infinity: the
    // rate counts as constant.
    double shortest = std::numeric_limits<double>::infinity();
    double longest = 0.0;
    // Gaps of 33 and 34 ms pass as constant, since 34 is below 1.5 x 33 = 49.5; a single gap of 67
    // ms makes the rate variable. Two equal times give a gap of 0, and then one longer gap is
    // enough.
    for (size_t index = 1; index < times.size(); ++index) {
        shortest = std::min(shortest, times[index] - times[index - 1]);
        longest = std::max(longest, times[index] - times[index - 1]);
    }
    // Times rounded to milliseconds make the gaps of a constant 29.97 differ by 3 %.
    return longest > 1.5 * shortest;
}

} // namespace toolsupport
