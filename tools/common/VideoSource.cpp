#include "VideoSource.h"

#include "FfmpegComplaint.h"
#include "NumberText.h"
#include "ToolError.h"
#include "VideoProbe.h"

#include <cstdio>
#include <string_view>

namespace toolsupport {
namespace {

// Pictures larger than this on a side are refused before memory is set aside for them.
constexpr uint32_t largestSide = 32768;

std::string Seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Seek: jump to the key frame before the start, then decode and drop up to it. From the start:
// decode the file from its beginning and drop up to the start, for streams whose decoder learns
// something only at the beginning (x264's version, which old 4:4:4 streams need, is one).
enum class StartBy { Seek, DecodingFromTheBeginning };

// input: the arguments that name ffmpeg's input, "-i" and the name last; filter: empty for none.
ChildProcess StartDecoder(const std::vector<std::string>& input, const std::string& filter,
                          const VideoSpan& span, StartBy startBy) {
    // One decoding thread: a decoder's complaint then arrives before the frames after the one it
    // is about, not ahead of frames still to come.
    std::vector<std::string> arguments{"ffmpeg",   "-nostdin", "-hide_banner", "-loglevel", "error",
                                       "-threads", "1"};
    const bool startOption = span.startSeconds.has_value();
    if (startOption && startBy == StartBy::Seek) {
        arguments.emplace_back("-ss");
        arguments.push_back(Seconds(*span.startSeconds));
    }
    arguments.insert(arguments.end(), input.begin(), input.end());
    if (startOption && startBy == StartBy::DecodingFromTheBeginning) {
        arguments.emplace_back("-ss");
        arguments.push_back(Seconds(*span.startSeconds));
    }
    // Every decoded frame, as the file times it: no frames dropped or repeated.
    for (const char* argument : {"-map", "0:v:0", "-fps_mode", "passthrough"})
        arguments.emplace_back(argument);
    if (!filter.empty()) {
        arguments.emplace_back("-vf");
        arguments.push_back(filter);
    }
    if (span.durationSeconds) {
        arguments.emplace_back("-t");
        arguments.push_back(Seconds(*span.durationSeconds));
    }
    if (span.frameLimit) {
        arguments.emplace_back("-frames:v");
        arguments.push_back(std::to_string(*span.frameLimit));
    }
    for (const char* argument : {"-f", "image2pipe", "-c:v", "pam", "-pix_fmt", "rgba", "pipe:1"})
        arguments.emplace_back(argument);
    return ChildProcess::Start(arguments, ChildProcess::Input::Null, ChildProcess::Output::Pipe);
}

std::optional<uint32_t> HeaderNumber(std::string_view line, std::string_view key) {
    if (line.substr(0, key.size()) != key || line.size() <= key.size() || line[key.size()] != ' ')
        return std::nullopt;
    return ParseExact<uint32_t>(line.substr(key.size() + 1));
}

// A decoder named before the input is the one ffmpeg decodes it with.
std::vector<std::string> FileInput(const std::filesystem::path& path, const std::string& decoder) {
    std::vector<std::string> input;
    if (!decoder.empty())
        input = {"-c:v", decoder};
    input.emplace_back("-i");
    input.push_back(FfmpegFileName(path));
    return input;
}

std::string SizeText(const headless::ImageSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

// Every frame fitted into the first size and centred; the encoder ffmpeg feeds would otherwise
// stretch each one to the size it started with. In RGBA, where no chroma rounding moves a bar.
std::string LetterboxFilter(const VideoFacts& facts) {
    if (facts.keyFrameSizes.size() < 2)
        return {};
    const std::string size = std::to_string(facts.keyFrameSizes.front().width) + ":" +
                             std::to_string(facts.keyFrameSizes.front().height);
    return "format=rgba,scale=" + size + ":force_original_aspect_ratio=decrease,pad=" + size +
           ":-1:-1:black";
}

} // namespace

std::string SizeChangeWarning(const std::filesystem::path& path, const VideoFacts& facts) {
    if (facts.keyFrameSizes.size() < 2)
        return {};
    std::string sizes = SizeText(facts.keyFrameSizes.front());
    for (size_t index = 1; index < facts.keyFrameSizes.size(); ++index)
        sizes += (index + 1 == facts.keyFrameSizes.size() ? " and " : ", ") +
                 SizeText(facts.keyFrameSizes[index]);
    return path.string() + ": its frame size changes (" + sizes + "); every frame is fitted into " +
           SizeText(facts.keyFrameSizes.front()) + ", keeping its shape, between black bars";
}

VideoSource::VideoSource(const std::filesystem::path& path, const VideoSpan& span,
                         std::optional<uint64_t> expectedFrames, bool exact,
                         const VideoFacts& facts, WarningSink warn)
    : path(path), stem(path.stem().string()), span(span), expectedFrames(expectedFrames),
      exact(exact), input(FileInput(path, facts.decoder)), filter(LetterboxFilter(facts)),
      warn(std::move(warn)), decoder(StartDecoder(input, filter, span, StartBy::Seek)) {}

VideoSource::VideoSource(const std::string& inputFormat, const std::string& device,
                         WarningSink warn)
    : path(device), stem(path.stem().string()), exact(false), warn(std::move(warn)),
      decoder(StartDecoder({"-f", inputFormat, "-i", device}, {}, {}, StartBy::Seek)) {}

void VideoSource::WarnAboutTheEnd() {
    const bool complained = !decoder.Errors().empty();
    const bool endedEarly = exact && expectedFrames && given < *expectedFrames;
    if (!endedEarly && !complained)
        return;
    std::string message = path.string() + ": the video ended after " + std::to_string(given);
    message += endedEarly ? " of " + std::to_string(*expectedFrames) + " frames" : " frames";
    if (complained)
        message += "; ffmpeg reported: " + ComplaintInWords(decoder.Complaint(), path);
    warn(message);
}

void VideoSource::FailDecoding(const std::string& reason) {
    decoder.Finish();
    throw ToolError(ExitCode::BadFile, path.string() + ": cannot decode frame " +
                                           std::to_string(given + 1) + ": " + reason);
}

bool VideoSource::ReadHeaderLine(std::string& line) {
    line.clear();
    uint8_t byte = 0;
    while (decoder.Read(&byte, 1) == 1) {
        if (byte == '\n')
            return true;
        line.push_back(static_cast<char>(byte));
        if (line.size() > 256)
            FailDecoding("ffmpeg sent an overlong picture header");
    }
    return false;
}

std::optional<SourceFrame> VideoSource::Next() {
    std::optional<SourceFrame> frame = ReadFrame();
    if (frame && given == 1 && span.startSeconds && !decoder.Errors().empty()) {
        // The seek left the decoder without what it needed; decoding from the beginning is slower
        // but has it.
        decoder.Stop();
        decoder = StartDecoder(input, filter, span, StartBy::DecodingFromTheBeginning);
        given = 0;
        frame = ReadFrame();
    }
    return frame;
}

std::optional<SourceFrame> VideoSource::ReadFrame() {
    std::string line;
    if (!ReadHeaderLine(line)) {
        if (!line.empty())
            FailDecoding("ffmpeg's output ended inside a picture header");
        if (decoder.Finish() != 0)
            FailDecoding(ComplaintInWords(decoder.Complaint(), path));
        if (given == 0)
            throw ToolError(
                ExitCode::BadFile,
                path.string() + ": the video has no frames" +
                    (decoder.Errors().empty()
                         ? std::string()
                         : "; ffmpeg reported: " + ComplaintInWords(decoder.Complaint(), path)));
        WarnAboutTheEnd();
        return std::nullopt;
    }
    if (line != "P7")
        FailDecoding("ffmpeg sent no PAM picture");
    std::optional<uint32_t> width;
    std::optional<uint32_t> height;
    std::optional<uint32_t> depth;
    std::optional<uint32_t> maximum;
    while (true) {
        if (!ReadHeaderLine(line))
            FailDecoding("ffmpeg's output ended inside a picture header");
        if (line == "ENDHDR")
            break;
        if (const auto value = HeaderNumber(line, "WIDTH"))
            width = value;
        else if (const auto value = HeaderNumber(line, "HEIGHT"))
            height = value;
        else if (const auto value = HeaderNumber(line, "DEPTH"))
            depth = value;
        else if (const auto value = HeaderNumber(line, "MAXVAL"))
            maximum = value;
    }
    if (!width || !height || *width == 0 || *height == 0 || *width > largestSide ||
        *height > largestSide || depth != 4u || maximum != 255u)
        FailDecoding("ffmpeg sent a picture that is not 8-bit RGBA of a usable size");

    headless::Image picture(*width, *height);
    // PAM rows run from the top, Image rows from the bottom.
    for (uint32_t row = 0; row < *height; ++row) {
        uint8_t* destination = picture.Data() + (*height - 1 - row) * picture.RowBytes();
        if (decoder.Read(destination, picture.RowBytes()) != picture.RowBytes())
            FailDecoding("ffmpeg's output ended inside a picture");
    }
    ++given;
    return SourceFrame{std::move(picture), given, NumberedName(stem, given)};
}

} // namespace toolsupport
