/*
 * Carries a command from its parsed options to committed output. Render opens the input and takes
 * the first frame to learn the size, starts the plugin at that size, then settles the parameter
 * schedule, the sweep and the output before a sink is opened. Frames go from the source through
 * scaling and the renderer into the sink, with the schedule's settings applied ahead of each one.
 * The sink and the preset are committed only after the last frame, so an exception on the way
 * leaves both uncommitted. Without input only a preset is written, and ListParameters needs just
 * the plugin.
 */
#include "RenderJob.h"

#include "ChildProcess.h"
#include "ContactSheet.h"
#include "DefaultPlugin.h"
#include "EffectRenderer.h"
#include "InputSelection.h"
#include "Interruption.h"
#include "OutputGuard.h"
#include "OutputTarget.h"
#include "ParameterJson.h"
#include "ParameterListing.h"
#include "ParameterSchedule.h"
#include "PictureFilesSink.h"
#include "PictureScaling.h"
#include "PictureSequenceSource.h"
#include "PictureSource.h"
#include "RenderProgress.h"
#include "SettingsFiles.h"
#include "Sweep.h"
#include "ToolError.h"
#include "VideoProbe.h"
#include "VideoSink.h"
#include "VideoSource.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <system_error>

namespace ffglrender {
namespace {

namespace fs = std::filesystem;
using toolsupport::ParameterSetting;

// Pictures render at 30 frames per second unless the user says otherwise.
constexpr uint32_t defaultFramesPerSecond = 30;
// Without INPUT the instance is needed only for its parameters.
constexpr uint32_t idleSide = 64;
constexpr int largestH264Quality = 51;
// How far --fps may speed up or slow down a video's audio along with its frames; beyond that
// the audio is left out.
constexpr double slowestAudioTempo = 0.25;
constexpr double fastestAudioTempo = 4.0;

// Ends the run as a mistake in the command. Errors in reading, rendering or writing throw
// ToolError directly with other exit codes.
[[noreturn]] void Refuse(const std::string& message) {
    throw toolsupport::ToolError(toolsupport::ExitCode::BadCommandLine, message);
}

fs::path PluginPath(const RenderOptions& options) {
    return options.plugin.empty() ? toolsupport::DefaultPluginPath() : fs::path(options.plugin);
}

// The plugin library reads the switch when it is loaded.
void ChooseClock(const RenderOptions& options) {
    // Has to run before an EffectRenderer is constructed, as both Render and ListParameters do.
    // The variable is removed, not just left alone, because the tool may have inherited it from
    // its environment.
    if (options.wallClock)
        unsetenv("FX_HOST_CLOCK");
    else
        setenv("FX_HOST_CLOCK", "1", 1);
}

std::string SizeText(uint32_t width, uint32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// %g drops trailing zeros, so 2.5 reads "2.5" where std::to_string would give "2.500000". Frame
// rates and tempos are printed with it too.
std::string SecondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// Rounds to the nearest whole frame: 0.5 s at 30 frames per second gives 15, but 0.01 s gives 0.
// Callers that need at least one frame raise the result to 1 themselves.
uint64_t FramesIn(double seconds, const toolsupport::FrameRate& rate) {
    return static_cast<uint64_t>(std::llround(seconds * rate.FramesPerSecond()));
}

// The frames of a video at that rate whose times are before seconds, the first at 0; a hair of
// tolerance for the rounding of times such as 0.1.
uint64_t FramesBefore(double seconds, const toolsupport::FrameRate& rate) {
    // At 25 frames per second, 0.5 s makes 12.5, so 13 frames (0 to 12) start before it, while 1 s
    // gives exactly 25 because the frame at 1 s is not before it. A time of 0 gives 0.
    return static_cast<uint64_t>(std::ceil(seconds * rate.FramesPerSecond() - 1e-6));
}

// Needs a running renderer because settings are matched against the plugin's own catalogue. The
// preset goes in first, then the assignments in command order, then the keyframes. A SettingError
// from any of them becomes a refusal of the command; other exceptions pass through unchanged.
toolsupport::ParameterSchedule BuildSchedule(const RenderOptions& options,
                                             const EffectRenderer& renderer) {
    toolsupport::ParameterSchedule schedule(renderer.Catalogue());
    try {
        if (!options.presetFile.empty()) {
            for (toolsupport::ParameterSetting& setting : toolsupport::PresetSettings(
                     toolsupport::ReadPreset(options.presetFile), options.presetFile,
                     renderer.Info(), renderer.Catalogue()))
                schedule.Preset(std::move(setting));
        }
        for (const std::string& assignment : options.assignments)
            schedule.Assign(assignment);
        if (!options.keysFile.empty())
            schedule.AddKeyframes(toolsupport::ReadKeyframes(options.keysFile));
    } catch (const toolsupport::SettingError& error) {
        Refuse(error.what());
    }
    return schedule;
}

void ApplyAll(EffectRenderer& renderer, const std::vector<ParameterSetting>& settings) {
    for (const ParameterSetting& setting : settings)
        renderer.Apply(setting);
}

// The settings at the start of the render, as --preset reads them back.
std::vector<uint8_t> PresetBytes(EffectRenderer& renderer) {
    // The values are read back from the live instance, not from the schedule, so the text depends
    // on what has been applied by then. Render therefore calls Keep after the settings of frame 0
    // and before the frame loop changes them.
    const std::string text = toolsupport::PresetText(
        renderer.Info(), renderer.Catalogue(),
        [&renderer](uint32_t index) { return renderer.Value(index); },
        [&renderer](uint32_t index) { return renderer.Text(index); });
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Written next to its final name, and renamed there once the render has succeeded.
class PresetOutput {
public:
    // Claims the name and looks for its folder before any frame is rendered, so a mistake shows
    // early. Without --save-preset the path stays empty, which turns Keep and Commit into no-ops.
    PresetOutput(const RenderOptions& options, toolsupport::OutputGuard& guard) : guard(guard) {
        if (options.savePresetFile.empty())
            return;
        path = options.savePresetFile;
        guard.Claim(path, role);
        // A bare file name such as "look.json" has no parent path, so the current folder is tested
        // in its place.
        if (!fs::is_directory(path.has_parent_path() ? path.parent_path() : fs::path(".")))
            throw toolsupport::ToolError(toolsupport::ExitCode::RenderFailed,
                                         options.savePresetFile +
                                             ": no such folder: " + path.parent_path().string());
    }

    void Keep(EffectRenderer& renderer) {
        if (path.empty())
            return;
        file = toolsupport::PendingFile::Create(path);
        toolsupport::WriteFile(file->TemporaryPath(), PresetBytes(renderer));
    }

    // Does nothing unless Keep has made a file. The guard is asked again right before the rename,
    // since a whole render may lie between the claim and this point.
    void Commit() {
        if (!file)
            return;
        guard.Check(path, role);
        file->Commit();
    }

private:
    static constexpr const char* role = "--save-preset";

    // Held by reference, so the guard must outlive this object; Render declares it earlier for
    // that reason to hold.
    const toolsupport::OutputGuard& guard;
    fs::path path;
    std::optional<toolsupport::PendingFile> file;
};

// What opening an input yields. The source can be read through only once, so a sweep opens the
// input anew for every step. The rate gives each frame its time, and OpenSink moves the audio out
// when the output is a video.
struct OpenedInput {
    std::unique_ptr<toolsupport::FrameSource> source;
    toolsupport::FrameRate rate = toolsupport::FrameRate::PerSecond(defaultFramesPerSecond);
    std::optional<toolsupport::AudioTrack> audio;
    // A pixel's width over its height: a video's frames are rendered at the size they show at.
    double pixelAspect = 1.0;
};

// How often a single picture is rendered: --frames, or as many frames as --duration lasts.
uint64_t PictureRepeats(const RenderOptions& options, const toolsupport::FrameRate& rate) {
    // The largest uint64_t stands for no limit. When both options are given the smaller count
    // wins: --frames 100 with --duration 2 at 30 frames per second gives 60. A very short duration
    // still gives one frame, and so does giving neither option.
    uint64_t repeats = options.frames.value_or(std::numeric_limits<uint64_t>::max());
    if (options.durationSeconds)
        repeats =
            std::min(repeats, std::max<uint64_t>(1, FramesIn(*options.durationSeconds, rate)));
    return repeats == std::numeric_limits<uint64_t>::max() ? 1 : repeats;
}

toolsupport::FrameRate RateFor(const RenderOptions& options) {
    return options.frameRate.value_or(toolsupport::FrameRate::PerSecond(defaultFramesPerSecond));
}

OpenedInput OpenSequence(const toolsupport::InputSelection& input, const RenderOptions& options,
                         const toolsupport::WarningSink& warn) {
    OpenedInput opened;
    opened.rate = RateFor(options);
    std::vector<toolsupport::SequenceFile> files = input.files;
    // The start time becomes a number of files to drop: --start 1 at 30 frames per second drops
    // 30. With exactly 30 files nothing would be left, so that is refused too.
    if (options.startSeconds) {
        const uint64_t skipped = FramesIn(*options.startSeconds, opened.rate);
        if (skipped >= files.size())
            Refuse("--start " + SecondsText(*options.startSeconds) + " is past the last of the " +
                   std::to_string(files.size()) + " pictures at " +
                   SecondsText(opened.rate.FramesPerSecond()) + " frames per second");
        files.erase(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(skipped));
    }
    // The limit starts from --frames or the files that remain, and --duration can only lower it,
    // though not below one picture. A --frames larger than the sequence has no effect, as the list
    // is only ever shortened.
    uint64_t limit = options.frames.value_or(files.size());
    if (options.durationSeconds)
        limit =
            std::min(limit, std::max<uint64_t>(1, FramesIn(*options.durationSeconds, opened.rate)));
    if (files.size() > limit)
        files.resize(limit);
    opened.source = std::make_unique<toolsupport::PictureSequenceSource>(std::move(files), warn);
    return opened;
}

OpenedInput OpenVideo(const toolsupport::InputSelection& input, const RenderOptions& options,
                      const toolsupport::WarningSink& warn) {
    if (!toolsupport::ChildProcess::IsAvailable("ffmpeg") ||
        !toolsupport::ChildProcess::IsAvailable("ffprobe"))
        throw toolsupport::ToolError(toolsupport::ExitCode::BadFile,
                                     input.path.string() +
                                         ": reading video needs ffmpeg and ffprobe, which "
                                         "are not both on the PATH");
    const toolsupport::VideoFacts facts = toolsupport::ProbeVideo(input.path);
    // Checked only when the file's length is known; otherwise a start past the end is not caught
    // here.
    if (options.startSeconds && facts.durationSeconds &&
        *options.startSeconds >= *facts.durationSeconds)
        Refuse("--start " + SecondsText(*options.startSeconds) + " is past the end of " +
               input.path.string() + ", which lasts " + SecondsText(*facts.durationSeconds) + " s");
    OpenedInput opened;
    // The rate asked for wins, then the file's own, then the default. Only the output timing
    // follows it; the counts further down use the file's rate.
    opened.rate = options.frameRate.value_or(
        facts.frameRate.value_or(toolsupport::FrameRate::PerSecond(defaultFramesPerSecond)));
    opened.pixelAspect = facts.pixelAspect;
    if (toolsupport::HasVariableFrameRate(input.path))
        warn(input.path.string() +
             ": its frame rate varies; its frames are rendered at a constant " +
             SecondsText(opened.rate.FramesPerSecond()) +
             " frames per second, so their timing changes");
    if (const std::string sizeChange = toolsupport::SizeChangeWarning(input.path, facts);
        !sizeChange.empty())
        warn(sizeChange);
    // Counts in the file's own time: the decoder gives the frames whose time is at or after the
    // start and before its end.
    const toolsupport::FrameRate fileRate = facts.frameRate.value_or(opened.rate);
    const double start = options.startSeconds.value_or(0.0);
    const uint64_t skipped = FramesBefore(start, fileRate);
    std::optional<uint64_t> expected = facts.frameCount;
    // The subtraction is capped at the count itself, because the numbers are unsigned and a start
    // beyond the counted frames would wrap around. For example, 250 frames at 25 per second with
    // --start 2 skip 50 and leave 200.
    if (expected)
        expected = *expected - std::min(*expected, skipped);
    if (options.durationSeconds) {
        // The difference of two counts from the file's beginning, since a start may fall between
        // frames. At 25 frames per second, a start of 0.5 and a duration of 0.5 give 25 - 13 = 12
        // frames, whereas counting the duration alone would give 13.
        const uint64_t lasting = FramesBefore(start + *options.durationSeconds, fileRate) - skipped;
        expected = expected ? std::min(*expected, lasting) : lasting;
    }
    // The smallest of the known limits remains; when the file states no count, --duration or
    // --frames alone supplies the expected number.
    if (options.frames)
        expected = expected ? std::min(*expected, *options.frames) : *options.frames;
    // A start or a duration counts on the stated rate, which only a stated count confirms.
    const bool exact = facts.frameCountStated && facts.frameRate;
    opened.source = std::make_unique<toolsupport::VideoSource>(
        input.path,
        toolsupport::VideoSpan{options.startSeconds, options.durationSeconds, options.frames},
        expected, exact, facts, warn);

    // How much faster the output plays than the file: a 25 frames per second video rendered with
    // --fps 50 gives 2, so its sound has to run twice as fast to stay in step.
    const double tempo =
        facts.frameRate ? opened.rate.FramesPerSecond() / facts.frameRate->FramesPerSecond() : 1.0;
    if (facts.hasAudio && !facts.frameRate) {
        warn(input.path.string() +
             " states no frame rate; its audio is left out, since it could not be kept in sync");
    } else if (facts.hasAudio && (tempo < slowestAudioTempo || tempo > fastestAudioTempo)) {
        warn("--fps " + SecondsText(opened.rate.FramesPerSecond()) + " plays " +
             input.path.string() + " at " + SecondsText(tempo) +
             " times its speed; its audio is left out, since sound retimed that far is noise");
    } else if (facts.hasAudio) {
        toolsupport::AudioTrack audio{input.path, options.startSeconds, options.durationSeconds,
                                      tempo};
        // With --frames alone the sound is cut to match the picture: 50 frames of a 25 frames per
        // second file are 2 s. This is time in the file, before the tempo is applied. The frame
        // rate is present here, as the first branch has dealt with its absence.
        if (options.frames && !audio.durationSeconds)
            audio.durationSeconds =
                static_cast<double>(*options.frames) / facts.frameRate->FramesPerSecond();
        opened.audio = std::move(audio);
    }
    return opened;
}

OpenedInput OpenInput(const toolsupport::InputSelection& input, const RenderOptions& options,
                      const toolsupport::WarningSink& warn) {
    switch (input.kind) {
    case toolsupport::InputSelection::Kind::Picture: {
        // A single picture has no timeline to start into, so --start is refused rather than
        // ignored.
        if (options.startSeconds)
            Refuse("--start needs a video or a picture sequence; " + input.path.string() +
                   " is one picture");
        OpenedInput opened;
        opened.rate = RateFor(options);
        opened.source = std::make_unique<toolsupport::PictureSource>(
            input.path, PictureRepeats(options, opened.rate), warn);
        return opened;
    }
    case toolsupport::InputSelection::Kind::Sequence:
        return OpenSequence(input, options, warn);
    case toolsupport::InputSelection::Kind::Video:
        return OpenVideo(input, options, warn);
    }
    // Reached only by a kind outside the cases above, each of which returns.
    throw toolsupport::ToolError(toolsupport::ExitCode::BadFile, "unknown input kind");
}

// The settings files the command reads.
void ProtectSettingsFiles(const RenderOptions& options, toolsupport::OutputGuard& guard) {
    if (!options.keysFile.empty())
        guard.ProtectInput(options.keysFile, "--keys");
    if (!options.presetFile.empty())
        guard.ProtectInput(options.presetFile, "--preset");
}

// Has to come before the outputs are claimed, so that the guard already knows every file the
// command reads. A sequence adds each of its pictures, not just the path it was named by.
void ProtectInputs(const toolsupport::InputSelection& input, const RenderOptions& options,
                   toolsupport::OutputGuard& guard) {
    guard.ProtectInput(input.path);
    for (const toolsupport::SequenceFile& file : input.files)
        guard.ProtectInput(file.path);
    ProtectSettingsFiles(options, guard);
}

// Options that only some outputs take are refused elsewhere rather than ignored.
void CheckEncodingOptions(const RenderOptions& options, const OutputTarget& output) {
    // A folder is left out because its pictures are PNG whatever else the target says, and a video
    // because its picture format is only a filler.
    const bool lossyPictures = output.kind != OutputTarget::Kind::Video &&
                               output.kind != OutputTarget::Kind::Folder &&
                               output.pictureFormat != toolsupport::PictureFormat::Png;
    if (options.quality && !lossyPictures)
        Refuse("--quality is for JPEG and WebP pictures (.jpg, .webp)");
    if (options.pngCompression && (output.kind == OutputTarget::Kind::Video ||
                                   (output.kind != OutputTarget::Kind::Folder &&
                                    output.pictureFormat != toolsupport::PictureFormat::Png)))
        Refuse("--png-compression is for PNG pictures (.png, a folder)");
    // Outputs that are not video count as the Default codec, so --crf and --pix-fmt are refused
    // for them by the same tests that refuse them for video types with that codec.
    const toolsupport::VideoCodec codec = output.kind == OutputTarget::Kind::Video
                                              ? output.container->codec
                                              : toolsupport::VideoCodec::Default;
    if (options.crf && codec != toolsupport::VideoCodec::H264 &&
        codec != toolsupport::VideoCodec::Vp9)
        Refuse("--crf is for H.264 (.mp4 .m4v .mov .mkv) and VP9 (.webm) video");
    // Only H.264 is held to this limit here; a --crf for VP9 passes this function whatever its
    // size.
    if (options.crf && codec == toolsupport::VideoCodec::H264 && *options.crf > largestH264Quality)
        Refuse("--crf for H.264 goes from 0 to " + std::to_string(largestH264Quality));
    if (!options.pixelFormat.empty() && codec == toolsupport::VideoCodec::Default)
        Refuse("--pix-fmt is for .mp4 .m4v .mov .mkv .webm and .y4m video");
}

// Makes a missing output folder; the sink removes it again if the render fails.
fs::path MakeOutputFolder(const fs::path& folder) {
    std::error_code error;
    // An empty result tells the sink that the folder was there already and must not be removed on
    // failure.
    if (fs::is_directory(folder, error))
        return {};
    // Makes one level only, which is enough because ChooseOutput has required the folder around it
    // to exist.
    if (!fs::create_directory(folder, error) && error)
        throw toolsupport::ToolError(toolsupport::ExitCode::RenderFailed,
                                     "cannot make the folder " + folder.string() + ": " +
                                         error.message());
    return folder;
}

// May create the output folder, and takes the audio out of input when the output is a video.
// PictureFilesSink gets a function that names each frame's file, and this is where the single,
// numbered and folder outputs differ.
std::unique_ptr<toolsupport::FrameSink> OpenSink(const OutputTarget& output, OpenedInput& input,
                                                 const RenderOptions& options,
                                                 const toolsupport::OutputGuard& guard) {
    // A folder's pictures are PNG.
    const toolsupport::PictureSettings pictures{
        output.pictureFormat, options.quality.value_or(toolsupport::defaultPictureQuality),
        options.pngCompression.value_or(toolsupport::defaultPngCompression)};
    switch (output.kind) {
    case OutputTarget::Kind::Picture:
        if (output.ToStandardOutput())
            return std::make_unique<toolsupport::StandardOutputPictureSink>(pictures);
        return std::make_unique<toolsupport::PictureFilesSink>(
            [path = output.path](const toolsupport::SourceFrame&) { return path; }, pictures,
            guard);
    case OutputTarget::Kind::NumberedPictures: {
        fs::path created = MakeOutputFolder(output.path);
        // ChooseOutput sets a pattern wherever it returns this kind, so the dereference holds.
        // Names come from the frame's number here, and from its name for a folder.
        return std::make_unique<toolsupport::PictureFilesSink>(
            [folder = output.path,
             pattern = *output.pattern](const toolsupport::SourceFrame& frame) {
                return folder / pattern.Format(frame.number);
            },
            pictures, guard, std::move(created));
    }
    case OutputTarget::Kind::Folder: {
        fs::path created = MakeOutputFolder(output.path);
        return std::make_unique<toolsupport::PictureFilesSink>(
            [folder = output.path](const toolsupport::SourceFrame& frame) {
                return folder / (frame.name + ".png");
            },
            pictures, guard, std::move(created));
    }
    case OutputTarget::Kind::Video:
        return std::make_unique<toolsupport::VideoSink>(
            output.path, *output.container,
            toolsupport::VideoEncoding{input.rate, options.crf, options.pixelFormat},
            std::move(input.audio), guard);
    }
    throw toolsupport::ToolError(toolsupport::ExitCode::RenderFailed, "unknown output kind");
}

// Reported as a warning only: Render calls this after the outputs are committed, so GL errors do
// not turn a finished render into a failure.
void WarnAboutGLErrors(const EffectRenderer& renderer, RenderProgress& progress) {
    if (renderer.GLErrorCount() > 0)
        progress.Warn("the plugin raised " + std::to_string(renderer.GLErrorCount()) +
                      " GL error message(s); the first: " + renderer.FirstGLError());
}

// One picture of every step of the sweep, side by side. Each is rendered by a fresh instance
// through the input's frames from its start, as a single render of that setting would be, and
// shows the last of them, so that settings which act over time (Inertia, Material) show.
headless::Image RenderSweep(const std::vector<SweepStep>& steps,
                            const std::function<OpenedInput()>& openInput, EffectRenderer& renderer,
                            const toolsupport::ParameterSchedule& schedule, uint32_t width,
                            uint32_t height, RenderProgress& progress) {
    std::vector<headless::Image> cells;
    std::vector<std::string> labels;
    for (const SweepStep& step : steps) {
        const OpenedInput opened = openInput();
        const uint64_t total = opened.source->FrameCount().value_or(1);
        // The first step uses the renderer as it was handed in. Later ones restart it so that no
        // state carries over from the step before, and the fixed settings are then applied again.
        if (!cells.empty())
            renderer.Restart();
        ApplyAll(renderer, schedule.FixedSettings());
        std::optional<headless::Image> last;
        for (uint64_t index = 0; auto frame = opened.source->Next(); ++index) {
            StopIfInterrupted();
            const double seconds = opened.rate.Seconds(index);
            // The total is raised to at least index + 1, so the schedule is not asked about a
            // frame beyond the total when the source gives more frames than it announced or
            // announced none.
            ApplyAll(renderer, schedule.At(index, std::max(total, index + 1), seconds));
            // Applied after the schedule so that the swept value wins when both set the same
            // parameter, and repeated for every frame because the schedule is too.
            renderer.Apply(step.setting);
            // Every frame is rendered so that effects which build up over time advance, but only
            // the newest picture is kept.
            last = renderer.Render(Scaled(frame->picture, width, height), seconds);
        }
        cells.push_back(std::move(*last));
        labels.push_back(step.label);
        progress.Update(cells.size(), steps.size());
    }
    const std::unique_ptr<LabelFont> font = LabelFont::Find();
    if (!font)
        progress.Warn("no TrueType font found; the contact sheet has no labels");
    // The font pointer is null when none was found, which the sheet takes as drawing no labels.
    return ContactSheet(cells, labels, font.get());
}

} // namespace

void Render(const RenderOptions& options) {
    ChooseClock(options);
    toolsupport::OutputGuard guard(options.overwrite);
    RenderProgress progress(!options.quiet);
    // Holds progress by reference, so progress must outlive the sources that receive this
    // function; it is declared before them.
    const toolsupport::WarningSink warn = [&progress](const std::string& message) {
        progress.Warn(message);
    };

    if (options.input.empty()) {
        // Only a preset to write.
        ProtectSettingsFiles(options, guard);
        PresetOutput preset(options, guard);
        EffectRenderer renderer(PluginPath(options), idleSide, idleSide);
        const toolsupport::ParameterSchedule schedule = BuildSchedule(options, renderer);
        ApplyAll(renderer, schedule.FixedSettings());
        // Treated as a render of one frame at time 0, so a schedule that changes over time is
        // saved with its opening values.
        ApplyAll(renderer, schedule.At(0, 1, 0.0));
        preset.Keep(renderer);
        preset.Commit();
        return;
    }

    const toolsupport::InputSelection input = toolsupport::SelectInput(options.input);
    const bool sweep = !options.sweep.empty();
    OpenedInput opened = OpenInput(input, options, warn);
    // Taken before the plugin starts because the render size comes from it. It is not read again:
    // the loop below begins with this frame.
    std::optional<toolsupport::SourceFrame> frame = opened.source->Next();
    if (!frame)
        throw toolsupport::ToolError(toolsupport::ExitCode::BadFile, options.input + ": no frames");
    const uint32_t inputWidth = frame->picture.Width();
    const uint32_t inputHeight = frame->picture.Height();
    // Non-square pixels are widened or narrowed to their shown size: 720 pixels with an aspect of
    // 16/15 become 768. The width is kept at 1 or more, so a very small aspect cannot round it to
    // 0.
    const auto displayWidth =
        static_cast<uint32_t>(std::max(1L, std::lround(inputWidth * opened.pixelAspect)));
    const auto [width, height] = options.size ? options.size->For(displayWidth, inputHeight)
                                              : std::pair{displayWidth, inputHeight};

    // Every mistake of the command, including those only the plugin can tell, is named before
    // the output files are looked at.
    EffectRenderer renderer(PluginPath(options), width, height);
    const toolsupport::ParameterSchedule schedule = BuildSchedule(options, renderer);
    const std::optional<uint64_t> total = opened.source->FrameCount();
    // A ramp spreads its values over the whole run, so its steps cannot be worked out without a
    // count. A sweep is exempt and passes its own total in RenderSweep.
    if (schedule.HasRamps() && !total && !sweep)
        Refuse("a ramp (--set NAME=A..B) needs the number of frames beforehand; give --frames "
               "or --duration");
    std::vector<SweepStep> steps;
    try {
        if (sweep)
            steps = PlanSweep(renderer.Catalogue(), options.sweep);
    } catch (const toolsupport::SettingError& error) {
        Refuse(error.what());
    }
    // A sweep counts as a single frame because its result is one contact sheet. An unknown total
    // does not equal 1, so a plain picture name then becomes numbered files.
    const OutputTarget output = ChooseOutput(options.output, sweep || total == 1u, options.format);
    if (sweep && output.kind != OutputTarget::Kind::Picture)
        Refuse("--sweep makes one picture; OUTPUT must be a .png, .jpg or .webp file, or -");
    CheckEncodingOptions(options, output);
    if (output.ToStandardOutput() && isatty(STDOUT_FILENO) == 1)
        Refuse("standard output is a terminal, where pictures and video are unreadable; send it "
               "to a file or a program (ffglrender IN - > out.png, ... - | ffplay -) or name an "
               "OUTPUT file");

    ProtectInputs(input, options, guard);
    // Numbered pictures are checked one by one as their names become known.
    if (output.kind == OutputTarget::Kind::Folder)
        guard.CheckFolder(output.path);
    else if (!output.ToStandardOutput() && output.kind != OutputTarget::Kind::NumberedPictures)
        guard.Claim(output.path, toolsupport::OutputGuard::mainOutput);
    PresetOutput preset(options, guard);
    // Last, so that it is compared with every other file of the command.
    if (output.ToStandardOutput())
        guard.ClaimStandardOutput();

    // These are the settings for frame 0, which is why the loop consults the schedule only from
    // index 1 on. The preset is taken right after them, before rendering begins.
    ApplyAll(renderer, schedule.FixedSettings());
    ApplyAll(renderer, schedule.At(0, total.value_or(1), 0.0));
    preset.Keep(renderer);

    // Comes after all the refusals above, because it may create the output folder.
    std::unique_ptr<toolsupport::FrameSink> sink = OpenSink(output, opened, options, guard);
    if (sweep) {
        // The input's warnings were given when it was first opened.
        const auto openInput = [&input, &options] {
            return OpenInput(input, options, [](const std::string&) {});
        };
        // The first input frame serves only to name the output; the pixels are those of the
        // contact sheet. The loop below is then skipped.
        sink->Write(*frame,
                    RenderSweep(steps, openInput, renderer, schedule, width, height, progress));
    }
    for (uint64_t index = 0; frame && !sweep; ++index) {
        StopIfInterrupted();
        // --size resamples every frame to the one size.
        if (!options.size &&
            (frame->picture.Width() != inputWidth || frame->picture.Height() != inputHeight))
            throw toolsupport::ToolError(
                toolsupport::ExitCode::BadFile,
                "frame " + std::to_string(index + 1) + " (" + frame->name + ") is " +
                    SizeText(frame->picture.Width(), frame->picture.Height()) +
                    " but the first frame is " + SizeText(inputWidth, inputHeight) +
                    "; all frames must have one size");
        const double seconds = opened.rate.Seconds(index);
        // When the total is unknown the current frame is treated as the last; ramps, which depend
        // on the total, have been refused by then.
        if (index > 0)
            ApplyAll(renderer, schedule.At(index, total.value_or(index + 1), seconds));
        sink->Write(*frame, renderer.Render(Scaled(frame->picture, width, height), seconds));
        progress.Update(index + 1, total);
        frame = opened.source->Next();
    }
    // Catches a signal that arrived after the loop's last check, for instance while the source was
    // reading on and came to its end. Without it an interrupted render could be committed as
    // complete.
    StopIfInterrupted();
    // The pictures or video come first: if committing them throws, the preset is not put in place
    // either.
    sink->Commit();
    preset.Commit();
    progress.Finish();
    WarnAboutGLErrors(renderer, progress);
}

void ListParameters(const RenderOptions& options, std::ostream& out) {
    ChooseClock(options);
    // No frame is rendered, so the small idle size is enough to start the plugin and read its
    // parameters.
    const EffectRenderer renderer(PluginPath(options), idleSide, idleSide);
    if (options.json)
        out << toolsupport::ParameterTableJson(renderer.Info(), renderer.PluginPath(),
                                               renderer.Catalogue())
                   .dump(2)
            << '\n';
    else
        WriteParameterListing(out, renderer.Info(), renderer.PluginPath(), renderer.Catalogue());
}

} // namespace ffglrender
