/*
 * Feeds rendered pictures to an ffmpeg process as raw RGBA and keeps the result only if ffmpeg
 * ends well. The first Write() fixes the padded frame size, builds the command line and starts the
 * encoder; each call then flips and pads one picture into a reused buffer and pipes it over.
 * Commit() must come last: it waits for ffmpeg and, for a file, checks the guard before committing
 * the pending file. Errors from writing and from the exit status both end in FailEncoding(), which
 * throws with ffmpeg's own complaint.
 */
#include "VideoSink.h"

#include "ToolError.h"
#include "VideoProbe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace toolsupport {
namespace {

// Used when the caller gives no crf. Each codec has its own scale, so the two numbers cannot be
// compared; on both, lower means better quality and larger files.
constexpr int defaultH264Quality = 18;
constexpr int defaultVp9Quality = 31;

// An empty result means that no -pix_fmt is passed and ffmpeg chooses; Start() has to guess the
// chroma layout in that case.
std::string EffectivePixelFormat(const VideoContainer& container, const std::string& requested) {
    if (!requested.empty())
        return requested;
    switch (container.codec) {
    case VideoCodec::H264:
    case VideoCodec::Vp9:
        return "yuv420p";
    case VideoCodec::Raw:
        return "yuv444p";
    case VideoCodec::Default:
        break;
    }
    return {};
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Compares the muxer, not the extension, so .m4v counts too. These are the formats that get
// -movflags.
bool IsQuickTimeFamily(const VideoContainer& container) {
    return std::strcmp(container.muxer, "mp4") == 0 || std::strcmp(container.muxer, "mov") == 0;
}

} // namespace

std::string TempoFilter(double tempo) {
    std::string filter;
    const auto step = [&filter](double factor) {
        filter += (filter.empty() ? "atempo=" : ",atempo=") + Number(factor);
    };
    // A tempo of 5 becomes 2, 2 and 1.25. Exactly 2 skips the loop and is written once by the last
    // step.
    while (tempo > 2.0) {
        step(2.0);
        tempo /= 2.0;
    }
    // A tempo of 0.2 becomes 0.5, 0.5 and 0.8; the factors multiply back to the tempo asked for.
    while (tempo < 0.5) {
        step(0.5);
        tempo /= 0.5;
    }
    step(tempo);
    return filter;
}

// No process starts here. The container and the guard are held by reference and must outlive the
// sink. Audio is dropped at once for a container that cannot carry it, so Start() only has to test
// audio.
VideoSink::VideoSink(std::filesystem::path path, const VideoContainer& container,
                     VideoEncoding encoding, std::optional<AudioTrack> audio,
                     const OutputGuard& guard)
    : path(std::move(path)), container(container), encoding(std::move(encoding)),
      audio(container.carriesAudio ? std::move(audio) : std::nullopt), guard(guard) {}

std::vector<std::string> VideoSink::CodecArguments() const {
    std::vector<std::string> arguments;
    const std::string pixelFormat = EffectivePixelFormat(container, encoding.pixelFormat);
    switch (container.codec) {
    case VideoCodec::H264:
        arguments = {"-c:v", "libx264", "-crf",
                     std::to_string(encoding.crf.value_or(defaultH264Quality))};
        break;
    case VideoCodec::Vp9:
        // Constant quality: the quality alone decides the bit rate.
        arguments = {"-c:v", "libvpx-vp9",
                     "-crf", std::to_string(encoding.crf.value_or(defaultVp9Quality)),
                     "-b:v", "0"};
        break;
    case VideoCodec::Raw:
    case VideoCodec::Default:
        break;
    }
    if (!pixelFormat.empty()) {
        arguments.emplace_back("-pix_fmt");
        arguments.push_back(pixelFormat);
    }
    if (IsQuickTimeFamily(container)) {
        arguments.emplace_back("-movflags");
        // A pipe cannot be rewound to put the index in front; fragments need no index.
        arguments.emplace_back(path.empty() ? "frag_keyframe+empty_moov" : "+faststart");
    }
    return arguments;
}

void VideoSink::Start(uint32_t width, uint32_t height) {
    const std::string pixelFormat = EffectivePixelFormat(container, encoding.pixelFormat);
    // 4:2:0 halves the colour resolution both ways and 4:2:2 across; ffmpeg's own choice for the
    // remaining codecs is 4:2:0, but a GIF keeps every pixel.
    const bool halvesAcross = pixelFormat != "yuv444p" &&
                              !(pixelFormat.empty() && std::strcmp(container.muxer, "gif") == 0);
    // A picture of 1921x1081 is padded to 1922x1082 for yuv420p, to 1922x1081 for yuv422p, and not
    // at all for yuv444p. Any other named format is treated like yuv420p.
    const bool halvesDown = halvesAcross && pixelFormat != "yuv422p";
    paddedWidth = halvesAcross ? width + width % 2 : width;
    paddedHeight = halvesDown ? height + height % 2 : height;

    // ffmpeg applies options to the next input or output named, so the order counts: the raw
    // format, size and rate must stand before "pipe:0", because raw frames carry none of them.
    std::vector<std::string> arguments{
        "ffmpeg",       "-nostdin",
        "-hide_banner", "-loglevel",
        "error",        "-y",
        "-f",           "rawvideo",
        "-pix_fmt",     "rgba",
        "-video_size",  std::to_string(paddedWidth) + "x" + std::to_string(paddedHeight),
        "-framerate",   encoding.rate.Text(),
        "-i",           "pipe:0"};
    if (audio) {
        // Placed before the second -i, -ss and -t cut the audio file rather than the output.
        if (audio->startSeconds) {
            arguments.emplace_back("-ss");
            arguments.push_back(Number(*audio->startSeconds));
        }
        if (audio->durationSeconds) {
            arguments.emplace_back("-t");
            arguments.push_back(Number(*audio->durationSeconds));
        }
        // Input 0 is the frame pipe and input 1 the audio file. The question mark in "1:a?" lets a
        // file without audio through instead of failing the run.
        for (const std::string& argument :
             {std::string("-i"), FfmpegFileName(audio->file), std::string("-map"),
              std::string("0:v:0"), std::string("-map"), std::string("1:a?")})
            arguments.push_back(argument);
        if (audio->tempo != 1.0) {
            arguments.emplace_back("-filter:a");
            arguments.push_back(TempoFilter(audio->tempo));
        }
        // The audio ends with the rendered frames.
        arguments.emplace_back("-shortest");
    }
    for (std::string& argument : CodecArguments())
        arguments.push_back(std::move(argument));
    if (path.empty()) {
        // A pipe has no extension to tell the format by, so the muxer is named.
        arguments.emplace_back("-f");
        arguments.emplace_back(container.muxer);
        arguments.emplace_back("pipe:1");
        encoder = ChildProcess::Start(arguments, ChildProcess::Input::Pipe,
                                      ChildProcess::Output::Inherit);
        return;
    }
    file = PendingFile::Create(path);
    // ffmpeg gets the temporary path; the file is committed only after a clean exit.
    arguments.push_back(FfmpegFileName(file->TemporaryPath()));
    encoder = ChildProcess::Start(arguments, ChildProcess::Input::Pipe, ChildProcess::Output::Null);
}

void VideoSink::FailEncoding() {
    // Waits for ffmpeg to end before its complaint is read for the message.
    encoder->Finish();
    throw ToolError(ExitCode::RenderFailed,
                    "ffmpeg cannot write " +
                        (path.empty() ? std::string("to standard output") : path.string()) + ": " +
                        encoder->Complaint());
}

void VideoSink::Write(const SourceFrame&, const headless::Image& picture) {
    if (!encoder)
        Start(picture.Width(), picture.Height());
    // Raw video rows run from the top, Image rows from the bottom; padding repeats the last
    // column and the last row.
    const size_t rowBytes = size_t{paddedWidth} * 4;
    // Every frame has the same size, so the buffer is allocated for the first one only.
    rows.resize(rowBytes * paddedHeight);
    for (uint32_t row = 0; row < paddedHeight; ++row) {
        // For a height of 3 padded to 4, rows 0 to 3 read source rows 2, 1, 0 and 0: flipped, with
        // the bottom row repeated.
        const uint32_t sourceRow = picture.Height() - 1 - std::min(row, picture.Height() - 1);
        uint8_t* destination = rows.data() + row * rowBytes;
        std::memcpy(destination, picture.Data() + sourceRow * picture.RowBytes(),
                    picture.RowBytes());
        if (paddedWidth > picture.Width())
            std::memcpy(destination + picture.RowBytes(), destination + picture.RowBytes() - 4, 4);
    }
    if (!encoder->Write(rows.data(), rows.size()))
        FailEncoding();
}

void VideoSink::Commit() {
    // The encoder starts with the first frame, so without one there is nothing to finish.
    if (!encoder)
        throw ToolError(ExitCode::RenderFailed,
                        "no frames to write to " +
                            (path.empty() ? std::string("standard output") : path.string()));
    if (encoder->Finish() != 0)
        FailEncoding();
    // Empty for standard output, where there is nothing to commit.
    if (file) {
        guard.Check(path);
        file->Commit();
    }
}

} // namespace toolsupport
