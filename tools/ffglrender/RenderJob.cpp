#include "RenderJob.h"

#include "ChildProcess.h"
#include "DefaultPlugin.h"
#include "EffectRenderer.h"
#include "InputSelection.h"
#include "Interruption.h"
#include "OutputTarget.h"
#include "ParameterListing.h"
#include "PictureFilesSink.h"
#include "PictureSource.h"
#include "RenderProgress.h"
#include "ToolError.h"
#include "VideoProbe.h"
#include "VideoSink.h"
#include "VideoSource.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <system_error>

namespace ffglrender {
namespace {

namespace fs = std::filesystem;

// Pictures render at 30 frames per second unless the user says otherwise.
constexpr uint32_t defaultFramesPerSecond = 30;
// --list-params needs an instance only for what it says about its parameters.
constexpr uint32_t listingSide = 64;

fs::path PluginPath(const RenderOptions& options) {
    return options.plugin.empty() ? toolsupport::DefaultPluginPath() : fs::path(options.plugin);
}

std::string SizeText(const headless::Image& picture) {
    return std::to_string(picture.Width()) + "x" + std::to_string(picture.Height());
}

void ApplySettings(const RenderOptions& options, EffectRenderer& renderer) {
    for (const std::string& assignment : options.assignments) {
        try {
            renderer.Apply(toolsupport::ResolveAssignment(renderer.Catalogue(), assignment));
        } catch (const toolsupport::SettingError& error) {
            throw ToolError(ExitCode::BadCommandLine, error.what());
        }
    }
}

struct OpenedInput {
    std::unique_ptr<FrameSource> source;
    FrameRate rate = FrameRate::PerSecond(defaultFramesPerSecond);
    std::optional<fs::path> audio;
};

OpenedInput OpenInput(const InputSelection& input, const RenderOptions& options) {
    OpenedInput opened;
    if (options.frameRate)
        opened.rate = *options.frameRate;
    switch (input.kind) {
    case InputSelection::Kind::Picture:
        opened.source = std::make_unique<PictureSource>(input.path, options.frames.value_or(1));
        break;
    case InputSelection::Kind::Sequence: {
        std::vector<SequenceFile> files = input.files;
        if (options.frames && files.size() > *options.frames)
            files.resize(*options.frames);
        opened.source = std::make_unique<PictureSequenceSource>(std::move(files));
        break;
    }
    case InputSelection::Kind::Video: {
        if (!toolsupport::ChildProcess::IsAvailable("ffmpeg") ||
            !toolsupport::ChildProcess::IsAvailable("ffprobe"))
            throw ToolError(ExitCode::BadFile,
                            input.path.string() +
                                ": reading video needs ffmpeg and ffprobe, which are not both "
                                "on the PATH");
        const VideoFacts facts = ProbeVideo(input.path);
        if (!options.frameRate && facts.frameRate)
            opened.rate = *facts.frameRate;
        if (facts.hasAudio)
            opened.audio = input.path;
        opened.source = std::make_unique<VideoSource>(input.path, options.frames, facts.frameCount);
        break;
    }
    }
    return opened;
}

// Makes a missing output folder; the sink removes it again if the render fails.
fs::path MakeOutputFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error))
        return {};
    if (!fs::create_directory(folder, error) && error)
        throw ToolError(ExitCode::RenderFailed,
                        "cannot make the folder " + folder.string() + ": " + error.message());
    return folder;
}

std::unique_ptr<FrameSink> OpenSink(const OutputTarget& output, const OpenedInput& input) {
    switch (output.kind) {
    case OutputTarget::Kind::Picture:
        return std::make_unique<PictureFilesSink>(
            [path = output.path](const SourceFrame&) { return path; });
    case OutputTarget::Kind::NumberedPictures:
        return std::make_unique<PictureFilesSink>(
            [folder = output.path, pattern = *output.pattern](const SourceFrame& frame) {
                return folder / pattern.Format(frame.number);
            });
    case OutputTarget::Kind::Folder: {
        fs::path created = MakeOutputFolder(output.path);
        return std::make_unique<PictureFilesSink>(
            [folder = output.path](const SourceFrame& frame) {
                return folder / (frame.name + ".png");
            },
            std::move(created));
    }
    case OutputTarget::Kind::Video:
        return std::make_unique<VideoSink>(output.path, *output.container, input.rate, input.audio);
    }
    throw ToolError(ExitCode::RenderFailed, "unknown output kind");
}

std::optional<uint64_t> ExpectedFrames(const FrameSource& source, const RenderOptions& options) {
    const std::optional<uint64_t> count = source.FrameCount();
    if (count && options.frames)
        return std::min(*count, *options.frames);
    return count;
}

} // namespace

void Render(const RenderOptions& options) {
    const InputSelection input = SelectInput(options.input);
    const bool singleFrame =
        input.kind == InputSelection::Kind::Picture && options.frames.value_or(1) == 1;
    const OutputTarget output = ChooseOutput(options.output, singleFrame);
    OpenedInput opened = OpenInput(input, options);
    std::optional<SourceFrame> frame = opened.source->Next();
    if (!frame)
        throw ToolError(ExitCode::BadFile, options.input + ": no frames");
    const uint32_t width = frame->picture.Width();
    const uint32_t height = frame->picture.Height();

    EffectRenderer renderer(PluginPath(options), width, height);
    ApplySettings(options, renderer);
    std::unique_ptr<FrameSink> sink = OpenSink(output, opened);
    const std::optional<uint64_t> total = ExpectedFrames(*opened.source, options);
    RenderProgress progress(!options.quiet);
    for (uint64_t index = 0; frame; ++index) {
        StopIfInterrupted();
        if (frame->picture.Width() != width || frame->picture.Height() != height)
            throw ToolError(ExitCode::BadFile,
                            "frame " + std::to_string(index + 1) + " (" + frame->name + ") is " +
                                SizeText(frame->picture) + " but the first frame is " +
                                std::to_string(width) + "x" + std::to_string(height) +
                                "; all frames must have one size");
        sink->Write(*frame, renderer.Render(frame->picture, opened.rate.Seconds(index)));
        progress.Update(index + 1, total);
        frame = opened.source->Next();
    }
    StopIfInterrupted();
    sink->Commit();
    progress.Finish();
    if (renderer.GLErrorCount() > 0)
        std::fprintf(stderr,
                     "ffglrender: warning: the plugin raised %llu GL error message(s); "
                     "the first: %s\n",
                     static_cast<unsigned long long>(renderer.GLErrorCount()),
                     renderer.FirstGLError().c_str());
}

void ListParameters(const RenderOptions& options, std::ostream& out) {
    const EffectRenderer renderer(PluginPath(options), listingSide, listingSide);
    WriteParameterListing(out, renderer.Info(), renderer.PluginPath(), renderer.Catalogue());
}

} // namespace ffglrender
