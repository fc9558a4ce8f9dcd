/*
 * Pipes rendered pictures into an ffmpeg process that encodes them to a temporary file. The first
 * Write starts the process, as the picture size is not known earlier, and later ones only feed it.
 * Commit waits for ffmpeg to succeed before it commits the file, so a failed encoding never gets
 * that far.
 */
#include "VideoSink.h"

#include "ToolError.h"
#include "VideoProbe.h"

#include <cstring>

namespace ffglrender {

// The container is kept by reference and must outlive the sink, as entries of the static container
// table do.
VideoSink::VideoSink(std::filesystem::path path, const VideoContainer& container, FrameRate rate,
                     std::optional<std::filesystem::path> audioSource)
    : path(std::move(path)), container(container), rate(rate),
      audioSource(container.carriesAudio ? std::move(audioSource) : std::nullopt) {}

void VideoSink::Start(uint32_t width, uint32_t height) {
    file = PendingFile::Create(path);
    std::vector<std::string> arguments{
        "ffmpeg",     "-nostdin",    "-hide_banner",
        "-loglevel",  "error",       "-y",
        "-f",         "rawvideo",    "-pix_fmt",
        "rgba",       "-video_size", std::to_string(width) + "x" + std::to_string(height),
        "-framerate", rate.Text(),   "-i",
        "pipe:0"};
    // The source becomes input 1, after the piped frames as input 0. The question mark in the
    // audio mapping lets a source without audio pass.
    if (audioSource) {
        // The audio is cut to the rendered frames' length.
        for (const std::string& argument :
             {std::string("-i"), FfmpegFileName(*audioSource), std::string("-map"),
              std::string("0:v:0"), std::string("-map"), std::string("1:a?"),
              std::string("-shortest")})
            arguments.push_back(argument);
    }
    // A 641x360 picture gets no pixel format for .mp4, leaving the choice to ffmpeg, but still
    // gets yuv444p for .y4m.
    const bool evenSides = width % 2 == 0 && height % 2 == 0;
    if (container.pixelFormat != nullptr && (evenSides || !container.pixelFormatNeedsEvenSides)) {
        arguments.emplace_back("-pix_fmt");
        arguments.emplace_back(container.pixelFormat);
    }
    arguments.push_back(FfmpegFileName(file->TemporaryPath()));
    using toolsupport::ChildProcess;
    encoder = ChildProcess::Start(arguments, ChildProcess::Input::Pipe, ChildProcess::Output::Null);
}

void VideoSink::FailEncoding() {
    encoder->Finish();
    throw ToolError(ExitCode::RenderFailed,
                    "ffmpeg cannot write " + path.string() + ": " + encoder->Complaint());
}

void VideoSink::Write(const SourceFrame&, const headless::Image& picture) {
    if (!encoder)
        Start(picture.Width(), picture.Height());
    // Raw video rows run from the top, Image rows from the bottom.
    rows.resize(picture.ByteSize());
    const size_t rowBytes = picture.RowBytes();
    // With 4 rows, output row 0 is copied from picture row 3 and output row 3 from row 0.
    for (uint32_t row = 0; row < picture.Height(); ++row)
        std::memcpy(rows.data() + row * rowBytes,
                    picture.Data() + (picture.Height() - 1 - row) * rowBytes, rowBytes);
    if (!encoder->Write(rows.data(), rows.size()))
        FailEncoding();
}

void VideoSink::Commit() {
    if (!encoder)
        throw ToolError(ExitCode::RenderFailed, "no frames to write to " + path.string());
    if (encoder->Finish() != 0)
        FailEncoding();
    file->Commit();
}

} // namespace ffglrender
