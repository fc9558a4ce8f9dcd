/*
 * Plays a source through an effect plugin in a window. Play checks the output paths and builds a
 * Player; Run then opens the source, loads the plugin, applies the start settings and loops until
 * the window closes. On a tick the loop takes source frames, uploads them to the host, renders and
 * perhaps records; the window is redrawn on ticks and between them. Keys and widgets act while the
 * interface is drawn, so what they change shows in a later render. Failures land in four Problem
 * slots, which feed the banners and the exit status. Real time runs on Now(), lockstep on a count
 * of frames.
 */
#include "Player.h"

#include "BackgroundDecoder.h"
#include "DefaultPlugin.h"
#include "EffectHost.h"
#include "FrameStatistics.h"
#include "ImageFile.h"
#include "OutputGuard.h"
#include "OutputView.h"
#include "ParameterPanel.h"
#include "PendingFile.h"
#include "PictureFilesSink.h"
#include "PlayerWindow.h"
#include "PluginTrial.h"
#include "Recording.h"
#include "SettingsFiles.h"
#include "TempoClock.h"
#include "ToolError.h"
#include "VideoContainers.h"
#include "VideoSink.h"
#include "WritableFolder.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>

namespace ffglplay {
namespace {

namespace fs = std::filesystem;
using toolsupport::ExitCode;
using toolsupport::ToolError;

constexpr float panelWidth = 380.0f;
// A window with less room than this beside the panel shows the picture and banners under it.
constexpr float minimumWidthBeside = 200.0f;
// Compared for equality with a running count in DrawPanel, so the widget places are printed once,
// on the third draw, and not again.
constexpr uint64_t settledPanelFrames = 3;
constexpr double seekStep = 5.0;
// Behind by more frames than this, playback gives up catching up.
constexpr double mostFramesBehind = 4.0;
// How long opening, a seek or a step waits for its frame before the window draws on.
constexpr std::chrono::milliseconds frameWait{2000};
// In lockstep the window draws at least this often while the source sends nothing.
constexpr std::chrono::milliseconds lockstepWait{100};
// A source that sends nothing for longer than this, and two of its frames, is waited for.
constexpr double waitingAfter = 0.5;

// Seconds on a steady clock, so a change of the system time cannot move it backwards. The tick,
// source, starvation and recording times are compared with one another and must come from here.
double Now() {
    using Clock = std::chrono::steady_clock;
    // Set on the first call, which keeps the values small and starts them near zero.
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// "name-1.ext", "name-2.ext", ...: the first that does not exist yet.
fs::path FreshName(const std::string& stem, const std::string& extension) {
    // With "-1" and "-3" on disk the result is "-2": gaps are filled.
    for (int number = 1;; ++number) {
        fs::path candidate = stem + "-" + std::to_string(number) + extension;
        std::error_code error;
        // The overload with an error code answers false when the lookup fails, so the loop ends
        // with that name instead of throwing or counting on.
        if (!fs::exists(candidate, error))
            return candidate;
    }
}

// The files the player reads now; the user named its outputs, so an existing one is replaced
// unless it is one of these.
toolsupport::OutputGuard GuardOfInputs(const std::string& source, const std::string& preset) {
    toolsupport::OutputGuard guard(true);
    guard.ProtectInput(source);
    if (!preset.empty())
        guard.ProtectInput(preset, "--preset");
    return guard;
}

// Before the window opens: no output of the command line may be one of its inputs or another of
// its outputs, and each goes into a folder that takes it, so that a show does not end with
// nothing saved.
void CheckCommandFiles(const PlayOptions& options) {
    // One guard takes the inputs and then the outputs in turn, which is what lets it compare the
    // outputs with one another.
    toolsupport::OutputGuard guard = GuardOfInputs(options.input, options.presetFile);
    for (const auto& [path, role] : {std::pair{&options.screenshotFile, "--screenshot"},
                                     {&options.recordFile, "--record"},
                                     {&options.savePresetFile, "--save-preset"}})
        if (!path->empty()) {
            guard.Claim(*path, role);
            toolsupport::RequireWritableFolder(toolsupport::FolderOf(*path), role);
        }
}

// The guard is asked before anything is written. The bytes go to a temporary path and Commit comes
// last, so an exception during the write leaves before the target is committed.
void WriteWhole(const fs::path& path, const std::vector<uint8_t>& bytes,
                const toolsupport::OutputGuard& guard, const std::string& role) {
    guard.Check(path, role);
    toolsupport::PendingFile file = toolsupport::PendingFile::Create(path);
    toolsupport::WriteFile(file.TemporaryPath(), bytes);
    file.Commit();
}

// A problem shown in the window until what it is about works again.
struct Problem {
    // Success together with a message is a warning: it gets an amber banner and leaves the exit
    // status alone. An empty message means that the slot is free.
    ExitCode code = ExitCode::Success;
    std::string message;
};

// Goes through text with six significant digits so that a measured rate becomes a short decimal:
// 29.97002997 turns into "29.97". Text that Parse does not accept falls back to 30 per second.
toolsupport::FrameRate RateOf(double framesPerSecond) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", framesPerSecond);
    return toolsupport::FrameRate::Parse(text).value_or(toolsupport::FrameRate::PerSecond(30));
}

class Player {
public:
    explicit Player(const PlayOptions& options)
        : options(options), window(options.width, options.height, options.fullScreen),
          view(OutputView::Create()), panelShown(!options.hidePanel),
          pluginField(options.plugin.empty() ? toolsupport::DefaultPluginPath().string()
                                             : options.plugin),
          sourceField(options.input), presetField(options.presetFile) {}

    ~Player() {
        // The plugin's and the view's GL objects go while the window's context is current.
        panel.reset();
        host.reset();
        view.Release();
    }

    int Run();

private:
    void Report(Problem& slot, ExitCode code, const std::string& message);
    // std::endl flushes line by line, so a program reading the output through a pipe sees "ready"
    // or "output:" when it happens.
    void Say(const std::string& line) { std::cout << line << std::endl; }

    void LoadPlugin(const std::string& path);
    void ApplyStartSettings();
    void OpenSource(const std::string& input);
    void AdvanceSource(double now);
    // Answers whether a frame came in time.
    bool TakeSourceFrame(std::chrono::milliseconds wait);
    void NoteWaiting(double now);
    void StepFrames(int frames);
    void Seek(double seconds);
    void TogglePause();
    void RenderFrame(double now);
    void CheckFindings();
    void DrawFrame();
    void DrawInterface();
    void DrawMenu();
    bool PanelBesidePicture() const;
    // The part of the window the picture is laid out in: beside the panel when there is room.
    ViewRectangle PictureArea() const;
    void DrawPanel();
    void DrawBanners();
    void HandleKeys();
    void RecordFrames(double now);
    void ToggleRecording();
    void StopRecording();
    void Snapshot();
    void SavePreset(const std::string& path);
    void LoadPreset(const std::string& path);
    // Called after a change of plugin or parameter so that the longest frame time in the
    // statistics is counted from that change.
    void SettingChanged() { statistics.MarkChange(); }
    // Built anew at each call, because a menu or a dropped file may have replaced the source since
    // the command line was checked.
    toolsupport::OutputGuard CurrentInputs() const {
        return GuardOfInputs(source ? source->Source().Name() : std::string(), options.presetFile);
    }
    std::string FrameText() const;

    // A reference, so the caller's options must outlive the player.
    const PlayOptions& options;
    // Declared ahead of the view, host and source because members are built in this order and
    // destroyed in reverse: the window and its GL context come first and go last.
    PlayerWindow window;
    OutputView view;
    // Whenever this is set, panel is set too. Code that has tested host goes on to use panel
    // without a test of its own, so the two must be created and reset together.
    std::unique_ptr<EffectHost> host;
    std::optional<ParameterPanel> panel;
    std::unique_ptr<BackgroundDecoder> source;
    // The source's frame in the plugin's input now, and its time in the source.
    headless::Image picture;
    double shownPosition = 0.0;
    // Stays true when a source breaks off, which keeps its last picture on show. OpenSource clears
    // it for a new source.
    bool havePicture = false;
    bool announcedSource = false;
    // When the window first found no frame ready; empty while frames come.
    std::optional<double> starvedSince;
    // True implies that source is set. DrawBanners relies on this when it asks the source for its
    // name, so whoever drops the source must clear this as well.
    bool waiting = false;
    uint32_t pictureWidth = 0;
    uint32_t pictureHeight = 0;
    // In framebuffer pixels with y counted from the bottom, as GL does; the "output:" line
    // converts it to count from the top.
    ViewRectangle outputRectangle;
    bool announcedOutput = false;

    bool paused = false;
    float speed = 1.0f;
    // When the next source frame is due, on the clock of Now(). Not used in lockstep.
    double nextSourceTime = 0.0;
    // Ticks are when the plugin renders; they follow the source's own rate, while nextSourceTime
    // also follows the speed setting.
    double nextTick = 0.0;
    double lastTick = 0.0;
    uint64_t ticks = 0;
    // Frames played since the source was opened, without paused ticks. Divided by the source's
    // rate it is the render time in lockstep.
    uint64_t lockstepFrames = 0;
    bool panelShown;
    float seekPosition = 0.0f;
    bool seeking = false;
    uint64_t panelFrames = 0;
    // The source's own widgets, for --print-widgets.
    std::vector<WidgetPlace> sourcePlaces;

    FrameStatistics statistics;
    TempoClock tempo;
    // The last reading that arrived. It is kept on ticks that bring no new one, so the panel does
    // not flicker.
    std::optional<double> gpuMilliseconds;
    uint64_t violations = 0;
    std::string firstViolation;
    std::optional<Recording> recording;
    double recordingStart = 0.0;

    // Run searches these four in this order for the exit status, so the order decides which code
    // wins when several are set.
    Problem pluginProblem;
    Problem sourceProblem;
    Problem renderProblem;
    Problem outputProblem;

    std::string pluginField;
    std::string sourceField;
    std::string presetField;
};

// Replaces what the slot held, so the banner shows the latest message of its kind. Standard output
// is flushed first to keep the two streams in order when both go to one terminal.
void Player::Report(Problem& slot, ExitCode code, const std::string& message) {
    slot = Problem{code, message};
    std::cout.flush();
    std::cerr << "ffglplay: " << message << std::endl;
}

void Player::LoadPlugin(const std::string& path) {
    // The trial comes before anything is torn down, so a refused plugin leaves the current one,
    // its panel and a running recording as they were.
    if (const std::optional<std::string> refusal = TryPlugin(path)) {
        Report(pluginProblem, ExitCode::PluginFailed,
               host ? *refusal + "; still playing " + host->PluginPath() : *refusal);
        return;
    }
    // Must come before the host goes, since stopping may read the output once more for the last
    // frames.
    if (recording)
        StopRecording();
    panel.reset();
    host.reset();
    try {
        // The rectangle can be empty when the window has no room for a picture; the host is still
        // made with at least one pixel each way.
        const uint32_t width = std::max<uint32_t>(1, outputRectangle.width);
        const uint32_t height = std::max<uint32_t>(1, outputRectangle.height);
        host = std::make_unique<EffectHost>(path, width, height, options.check);
        panel.emplace(*host);
        pluginProblem = {};
        renderProblem = {};
        Say("plugin: " + host->Info().name + " (" + host->Info().identifier + ") " +
            host->PluginPath());
        // A new host has received no input yet. Without this a paused or still source would give
        // it nothing to work on, as no further frame may come.
        if (havePicture)
            host->Upload(picture);
    } catch (const ToolError& error) {
        // The panel's construction can fail after the host exists. Clearing both keeps the rule
        // that they are set together.
        panel.reset();
        host.reset();
        Report(pluginProblem, error.Code(), error.what());
    }
    SettingChanged();
}

void Player::ApplyStartSettings() {
    if (!host)
        return;
    // Preset values go in first and the assignments after them, and they are applied in that
    // order. If the preset gives a parameter 0.2 and --set gives 0.8, the plugin ends with 0.8.
    std::vector<toolsupport::ParameterSetting> settings;
    try {
        if (!options.presetFile.empty())
            settings =
                toolsupport::PresetSettings(toolsupport::ReadPreset(options.presetFile),
                                            options.presetFile, host->Info(), host->Catalogue());
        for (const std::string& assignment : options.assignments)
            settings.push_back(toolsupport::ResolveAssignment(host->Catalogue(), assignment));
    } catch (const toolsupport::SettingError& error) {
        // A setting that cannot be resolved ends the player as a command line error, whereas a
        // value the plugin itself refuses is reported below and playback goes on.
        throw ToolError(ExitCode::BadCommandLine, error.what());
    }
    for (const toolsupport::ParameterSetting& setting : settings)
        if (host->Apply(setting) != FF_SUCCESS)
            Report(renderProblem, ExitCode::RenderFailed,
                   "the plugin refused the value of " + setting.name);
    // The values went straight to the host, so the panel has to read them back before its widgets
    // are drawn.
    panel->Refresh(*host);
}

void Player::OpenSource(const std::string& input) {
    if (recording)
        StopRecording();
    try {
        // Built in a local first: if opening throws, the old source and its state are untouched
        // and keep playing. A recording has already been stopped by then.
        auto opened = std::make_unique<BackgroundDecoder>(input);
        source = std::move(opened);
        sourceProblem = {};
        havePicture = false;
        announcedSource = false;
        waiting = false;
        starvedSince.reset();
        // Starts the schedule again from this moment, so that time spent opening the file is not
        // made up by skipping frames.
        nextSourceTime = Now();
        lockstepFrames = 0;
        TakeSourceFrame(frameWait);
    } catch (const ToolError& error) {
        Report(sourceProblem, error.Code(), error.what());
    }
}

// The one place where frames enter the player. A wait of zero polls, while opening, seeking and
// stepping pass a longer one and block the window for that time.
bool Player::TakeSourceFrame(std::chrono::milliseconds wait) {
    if (!source)
        return false;
    try {
        std::optional<BackgroundDecoder::Frame> frame = source->Take(wait);
        // Read before the test for a frame, so that warnings are shown even when no picture came
        // with them.
        for (const std::string& warning : source->TakeWarnings())
            Report(sourceProblem, ExitCode::Success, warning);
        if (!frame) {
            // Set at the first miss and left alone by later ones, so NoteWaiting measures the
            // whole gap.
            if (!starvedSince)
                starvedSince = Now();
            return false;
        }
        starvedSince.reset();
        picture = std::move(frame->picture);
        shownPosition = frame->position;
        // Taken anew from each frame, so a source that changes size midway is fitted again by the
        // next RenderFrame.
        pictureWidth = picture.Width();
        pictureHeight = picture.Height();
        havePicture = true;
        if (host)
            host->Upload(picture);
        if (!announcedSource) {
            announcedSource = true;
            char rate[32];
            std::snprintf(rate, sizeof rate, "%g", source->Source().FramesPerSecond());
            Say("source: " + source->Source().Name() + " " + std::to_string(pictureWidth) + "x" +
                std::to_string(pictureHeight) + ", " + rate + " fps");
        }
        return true;
    } catch (const ToolError& error) {
        // A camera that went away, or a file that breaks off: the last picture stays.
        Report(sourceProblem, error.Code(), error.what());
        // Dropped after an error so that later ticks do not ask it again. RenderFrame then works
        // on with the last picture at the fallback rate.
        source.reset();
        waiting = false;
        return false;
    }
}

// Depends on starvedSince, so it runs after the frame has been asked for. At 25 fps and normal
// speed two frames last 0.08 s and the limit is 0.5 s; at 2 fps and half speed two frames last 2 s
// and that becomes the limit.
void Player::NoteWaiting(double now) {
    const bool stalled =
        source && !paused && starvedSince &&
        now - *starvedSince >
            std::max(waitingAfter, 2.0 / (source->Source().FramesPerSecond() * speed));
    // Prints on the change from playing to waiting, not on each pass of the loop while the wait
    // lasts.
    if (stalled && !waiting)
        Say("waiting for the source: " + source->Source().Name());
    waiting = stalled;
}

std::string Player::FrameText() const {
    if (!source)
        return "no source";
    // The number is rounded because position times rate can fall just below a whole number. At 25
    // fps, 2 s reads "frame 50 (2.000 s)".
    char text[64];
    std::snprintf(
        text, sizeof text, "frame %lld (%.3f s)",
        static_cast<long long>(std::llround(shownPosition * source->Source().FramesPerSecond())),
        shownPosition);
    return text;
}

void Player::AdvanceSource(double now) {
    if (!source || paused)
        return;
    // In lockstep Run has already taken this tick's frame; taking another here would skip one.
    if (options.lockstep)
        return;
    // At 25 fps and double speed a frame lasts 1 / 50 = 0.02 s, so the four frames allowed behind
    // are 0.08 s. Beyond that the schedule starts again from now and the lost time is given up.
    const double interval = 1.0 / (source->Source().FramesPerSecond() * speed);
    if (now - nextSourceTime > mostFramesBehind * interval)
        nextSourceTime = now;
    // May take several frames to catch up. They are all uploaded, but rendering comes after the
    // loop, so the last one is what shows. When none is ready the due time stays put, so the delay
    // still counts.
    while (now >= nextSourceTime && TakeSourceFrame(std::chrono::milliseconds(0)))
        nextSourceTime += interval;
}

void Player::TogglePause() {
    paused = !paused;
    // The sound runs on without a break, so a recording with a pause in it could no longer match
    // it.
    if (paused && recording)
        recording->LeaveOutSound("playback was paused");
    // Without a fresh start here the length of the pause would count as delay, and an old
    // starvation time could raise the waiting banner at once.
    nextSourceTime = Now();
    starvedSince.reset();
    Say(paused ? "paused at " + FrameText() : "playing");
}

// The sign alone is used: the step is one frame whatever the number. Stepping leaves the player
// paused.
void Player::StepFrames(int frames) {
    if (!source)
        return;
    paused = true;
    if (recording)
        recording->LeaveOutSound("playback was paused");
    // Frames come out of the decoder forwards, so a step back is a seek by one frame's length. At
    // 25 fps and 2.00 s the target is 1.96 s.
    if (frames < 0) {
        source->Seek(shownPosition - 1.0 / source->Source().FramesPerSecond());
    }
    TakeSourceFrame(frameWait);
    Say(FrameText());
}

void Player::Seek(double seconds) {
    // A source that reports no duration is left alone.
    if (!source || !source->Source().Duration())
        return;
    source->Seek(seconds);
    TakeSourceFrame(frameWait);
    Say("seek to " + FrameText());
}

// Fits the output to the window, renders at the current time, then gathers the timings and
// findings and feeds the recording. The order matters, because RecordFrames reads back what was
// just rendered.
void Player::RenderFrame(double now) {
    const uint32_t windowHeight = window.FramebufferHeight();
    const ViewRectangle fitted =
        havePicture ? FitAspect(PictureArea(), pictureWidth, pictureHeight) : PictureArea();
    // A minimised window can have no pixels; there is nothing to render into then, and the last
    // rectangle is kept.
    if (fitted.width == 0 || fitted.height == 0)
        return;
    // A recording keeps one size; the view stretches the output meanwhile.
    const bool moved = fitted.width != outputRectangle.width ||
                       fitted.height != outputRectangle.height || fitted.x != outputRectangle.x ||
                       fitted.y != outputRectangle.y;
    // The first pass goes through even if nothing moved, so that the "output:" line is printed
    // once and the host gets its size.
    if ((!recording && moved) || !announcedOutput) {
        outputRectangle = fitted;
        if (host)
            host->Resize(fitted.width, fitted.height);
        announcedOutput = true;
        // From the top left, as pictures of the window are read.
        Say("output: " + std::to_string(fitted.x) + " " +
            std::to_string(windowHeight - fitted.y - fitted.height) + " " +
            std::to_string(fitted.width) + " " + std::to_string(fitted.height));
    }
    if (!host || !havePicture)
        return;
    // In lockstep the time follows from the frame count: frame 50 at 25 fps is 2 s however long
    // the rendering took. That makes the runs repeatable.
    const double seconds = options.lockstep && source ? static_cast<double>(lockstepFrames) /
                                                            source->Source().FramesPerSecond()
                                                      : now;
    // A failure is reported when the slot is empty, so a plugin failing on each frame does not
    // flood the terminal. The first success clears the slot, but the message is compared so that a
    // refused parameter value reported there stays visible.
    if (host->Render(seconds, tempo.At(seconds)) != FF_SUCCESS) {
        if (renderProblem.message.empty())
            Report(renderProblem, ExitCode::RenderFailed, "the plugin failed to render a frame");
    } else if (renderProblem.code == ExitCode::RenderFailed &&
               renderProblem.message == "the plugin failed to render a frame") {
        renderProblem = {};
    }
    if (const std::optional<double> gpu = host->CollectGpuMilliseconds())
        gpuMilliseconds = gpu;
    CheckFindings();
    if (recording)
        RecordFrames(now);
}

// In real time each frame of the recording is what the window shows at that frame's time: the
// last picture again when the window fell behind, none of a picture drawn between two of its
// times. In lockstep every frame played is one recorded.
void Player::RecordFrames(double now) {
    // How many frames the recording should hold by now. At 30 fps, 0.11 s after the start, it is 1
    // + 3 = 4; with two already given, this picture is written twice. The 1 makes the first frame
    // due at once.
    const uint64_t due =
        options.lockstep
            ? recording->FramesGiven() + 1
            : 1 + static_cast<uint64_t>((now - recordingStart) * recording->FramesPerSecond());
    if (due <= recording->FramesGiven())
        return;
    if (!options.lockstep && speed != 1.0f)
        recording->LeaveOutSound("the clip played at another speed");
    try {
        // Reading back from the GPU is costly, so it is done once and the same picture is written
        // as often as needed.
        const headless::Image output = host->ReadOutput();
        while (recording->FramesGiven() < due)
            recording->Write(output, shownPosition);
    } catch (const ToolError& error) {
        Report(outputProblem, ExitCode::RenderFailed,
               "recording " + recording->Path().string() + " failed: " + error.what());
        // Ends the recording from inside, so callers must test it again after this method returns.
        recording.reset();
    }
}

void Player::CheckFindings() {
    for (const std::string& finding : host->TakeFindings()) {
        // The first finding is kept for the banner, as it is often what the later ones follow
        // from.
        if (violations++ == 0)
            firstViolation = finding;
        // The first few on the terminal; the banner counts them all.
        if (violations <= 10)
            std::cerr << "ffglplay: GL state check: " << finding << std::endl;
    }
}

void Player::ToggleRecording() {
    if (recording) {
        StopRecording();
        return;
    }
    if (!host)
        return;
    // The name from the command line is for the recording that Run starts before the first tick.
    // Once a tick has been counted, a fresh name is used, so pressing R again does not overwrite
    // that file.
    const fs::path path = options.recordFile.empty() || ticks > 0
                              ? FreshName("ffglplay-recording", ".mp4")
                              : fs::path(options.recordFile);
    const toolsupport::VideoContainer* container = toolsupport::FindVideoContainer(path);
    try {
        // Thrown inside the try so that an unknown file type ends up in the same banner as a
        // failure to open.
        if (container == nullptr)
            throw ToolError(ExitCode::BadCommandLine, path.string() +
                                                          ": not a video type; use one of " +
                                                          toolsupport::VideoExtensionList());
        const std::optional<toolsupport::AudioTrack> sound =
            source ? source->Source().AudioFrom(0.0) : std::nullopt;
        recording.emplace(path, *container,
                          RateOf(source ? source->Source().FramesPerSecond() : 30.0),
                          sound ? std::optional(sound->file) : std::nullopt, CurrentInputs());
        // Taken after the recording is open; otherwise the time spent opening it would count as
        // frames already due.
        recordingStart = Now();
        if (speed != 1.0f && !options.lockstep)
            recording->LeaveOutSound("the clip played at another speed");
        outputProblem = {};
        Say("recording: " + path.string());
    } catch (const ToolError& error) {
        Report(outputProblem, error.Code(), error.what());
    }
}

// The caller must make sure that a recording is running. Whichever way this ends, none is left
// afterwards.
void Player::StopRecording() {
    // The last picture was shown until now.
    if (!options.lockstep && host && recording->FramesGiven() > 0)
        RecordFrames(Now());
    // Writing the last frames may have failed; RecordFrames has then reported it and dropped the
    // recording.
    if (!recording)
        return;
    try {
        // A copy, because the recording is gone by the time its path is printed.
        const fs::path path = recording->Path();
        // Nothing was given to the encoder, so the recording is dropped without Finish.
        if (recording->FramesGiven() == 0) {
            recording.reset();
            Say("recorded 0 frames: nothing written");
            return;
        }
        const Recording::Result result = recording->Finish();
        recording.reset();
        if (!result.withoutSound.empty())
            Say("recorded without sound: " + result.withoutSound);
        Say("recorded " + std::to_string(result.frames) + " frames: " + path.string());
    } catch (const ToolError& error) {
        recording.reset();
        Report(outputProblem, ExitCode::RenderFailed, error.what());
    }
}

// Saves the plugin's output at its own size, without panel or banners; --screenshot takes the
// whole window instead.
void Player::Snapshot() {
    if (!host || !havePicture)
        return;
    const fs::path path = FreshName("ffglplay-snapshot", ".png");
    try {
        // A failed write becomes a banner here and must not leave the loop, hence the wide catch
        // below.
        WriteWhole(path, headless::EncodePng(host->ReadOutput()), CurrentInputs(),
                   toolsupport::OutputGuard::mainOutput);
        Say("snapshot: " + path.string());
    } catch (const std::exception& error) {
        Report(outputProblem, ExitCode::RenderFailed, error.what());
    }
}

void Player::SavePreset(const std::string& path) {
    if (!host)
        return;
    try {
        // The values come from the host and not from the widgets, so the file holds what the
        // plugin is running with.
        const std::string text = toolsupport::PresetText(
            host->Info(), host->Catalogue(), [this](uint32_t index) { return host->Value(index); },
            [this](uint32_t index) { return host->Text(index); });
        WriteWhole(path, std::vector<uint8_t>(text.begin(), text.end()), CurrentInputs(),
                   "--save-preset");
        Say("preset saved: " + path);
    } catch (const std::exception& error) {
        Report(outputProblem, ExitCode::RenderFailed, error.what());
    }
}

void Player::LoadPreset(const std::string& path) {
    if (!host)
        return;
    try {
        // The file is read and resolved as a whole before the loop starts, so a bad preset throws
        // before the first value is applied.
        for (const toolsupport::ParameterSetting& setting : toolsupport::PresetSettings(
                 toolsupport::ReadPreset(path), path, host->Info(), host->Catalogue()))
            host->Apply(setting);
        panel->Refresh(*host);
        SettingChanged();
        Say("preset loaded: " + path);
    } catch (const ToolError& error) {
        Report(outputProblem, error.Code(), error.what());
    }
}

void Player::HandleKeys() {
    // Typing into a field is not a command.
    const bool typing = ImGui::GetIO().WantTextInput;
    // The presses are taken from the window even while the user types, and then dropped. Left in
    // the queue they would run as commands once the field loses focus.
    for (const PlayerWindow::KeyPress& press : window.TakeKeyPresses()) {
        if (typing)
            continue;
        const bool control = (press.modifiers & GLFW_MOD_CONTROL) != 0;
        // Combinations with Ctrl are tested before the plain keys. The later branch for Ctrl ends
        // the rest, so that Ctrl+S or Ctrl+R does not act as S or R.
        if (control && press.key == GLFW_KEY_Q) {
            window.RequestClose();
        } else if (press.key == GLFW_KEY_ESCAPE) {
            // A user in a menu, a combo or a colour picker means to leave it, not the player.
            if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel))
                ImGui::ClosePopupsExceptModals();
            else
                window.RequestClose();
        } else if (control && press.key == GLFW_KEY_Z) {
            // Undo answers whether it changed something, so an empty history prints nothing.
            if (host && panel->Undo(*host)) {
                SettingChanged();
                Say("undo");
            }
        } else if (control) {
            continue;
        } else if (press.key == GLFW_KEY_SPACE) {
            TogglePause();
        } else if (press.key == GLFW_KEY_RIGHT) {
            StepFrames(1);
        } else if (press.key == GLFW_KEY_LEFT) {
            StepFrames(-1);
        } else if (press.key == GLFW_KEY_UP && source) {
            Seek(shownPosition + seekStep);
        } else if (press.key == GLFW_KEY_DOWN && source) {
            Seek(shownPosition - seekStep);
        } else if (press.key == GLFW_KEY_TAB) {
            panelShown = !panelShown;
        } else if (press.key == GLFW_KEY_F) {
            window.ToggleFullScreen();
        } else if (press.key == GLFW_KEY_S) {
            Snapshot();
        } else if (press.key == GLFW_KEY_R) {
            ToggleRecording();
        } else if (press.key == GLFW_KEY_T) {
            tempo.Tap(Now());
        }
    }
}

// The limit is 380 + 200 = 580 framebuffer pixels. The picture's place and the banner's left edge
// both ask this method, which keeps them lined up.
bool Player::PanelBesidePicture() const {
    return panelShown &&
           static_cast<float>(window.FramebufferWidth()) >= panelWidth + minimumWidthBeside;
}

ViewRectangle Player::PictureArea() const {
    const uint32_t windowWidth = window.FramebufferWidth();
    const uint32_t windowHeight = window.FramebufferHeight();
    if (!PanelBesidePicture())
        return {0, 0, windowWidth, windowHeight};
    const auto beside = static_cast<uint32_t>(panelWidth);
    // The default window of 960 x 540 leaves 580 x 540, starting at x = 380. The subtraction
    // cannot wrap because the width was found to be at least 580.
    return {static_cast<int>(beside), 0, windowWidth - beside, windowHeight};
}

void Player::DrawMenu() {
    // ImGui wants EndMenuBar exactly when BeginMenuBar answered true, so the early return must
    // stay ahead of it.
    if (!ImGui::BeginMenuBar())
        return;
    if (ImGui::BeginMenu("Source")) {
        ImGui::InputText("file##source", &sourceField);
        if (ImGui::MenuItem("Open file"))
            OpenSource(sourceField);
        if (ImGui::MenuItem("Test picture"))
            OpenSource("test");
        std::error_code error;
        // Looked up while the menu is open, so a camera plugged in meanwhile appears without a
        // restart.
        for (int number = 0; number < 10; ++number) {
            const std::string device = "/dev/video" + std::to_string(number);
            if (fs::exists(device, error) && ImGui::MenuItem(("Camera " + device).c_str()))
                OpenSource("camera:" + device);
        }
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Plugin")) {
        ImGui::InputText("file##plugin", &pluginField);
        if (ImGui::MenuItem("Load"))
            LoadPlugin(pluginField);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Preset")) {
        ImGui::InputText("file##preset", &presetField);
        if (ImGui::MenuItem("Load", nullptr, false, host != nullptr))
            LoadPreset(presetField);
        if (ImGui::MenuItem("Save", nullptr, false, host != nullptr))
            SavePreset(presetField);
        ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("View")) {
        if (ImGui::MenuItem("Panel", "Tab", panelShown))
            panelShown = !panelShown;
        if (ImGui::MenuItem("Full screen", "F"))
            window.ToggleFullScreen();
        ImGui::EndMenu();
    }
    ImGui::EndMenuBar();
}

// Widgets act at once as they are drawn: a button may replace the source or end the recording
// halfway through. That is why the sections below test source, host and recording again and do not
// rely on an earlier test.
void Player::DrawPanel() {
    const ImGuiViewport* screen = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(screen->WorkPos);
    ImGui::SetNextWindowSize(ImVec2(panelWidth, screen->WorkSize.y));
    ImGui::SetNextWindowBgAlpha(0.85f);
    // Kept behind the banner.
    ImGui::Begin("ffglplay", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_MenuBar);
    DrawMenu();
    ImGui::PushItemWidth(panelWidth * 0.55f);
    if (ImGui::CollapsingHeader("Source", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::TextWrapped("%s", source ? source->Source().Name().c_str() : "none");
        // Collected anew on each draw, since the widgets move with the layout and depend on the
        // source.
        sourcePlaces.clear();
        if (source && source->Source().IsStill()) {
            ImGui::Text("%ux%u picture", pictureWidth, pictureHeight);
        } else if (source) {
            ImGui::Text("%ux%u  %s", pictureWidth, pictureHeight, FrameText().c_str());
            if (ImGui::Button(paused ? "Play" : "Pause"))
                TogglePause();
            ImGui::SameLine();
            if (ImGui::Button("<"))
                StepFrames(-1);
            ImGui::SameLine();
            if (ImGui::Button(">"))
                StepFrames(1);
            if (const std::optional<double> duration = source->Source().Duration()) {
                // The slider follows playback except while it is held.
                if (!seeking)
                    seekPosition = static_cast<float>(shownPosition);
                ImGui::SliderFloat("position", &seekPosition, 0.0f, static_cast<float>(*duration),
                                   "%.2f s");
                // Read after the slider is drawn and used on the next draw, where it stops
                // playback from pulling the handle away from the mouse. LastItemPlace and the test
                // below also refer to this slider, so no other widget may come between.
                seeking = ImGui::IsItemActive();
                sourcePlaces.push_back(LastItemPlace("position"));
                // True once, when the handle is let go after a change. Dragging moves the number
                // without a seek at each step, which would block the window.
                if (ImGui::IsItemDeactivatedAfterEdit())
                    Seek(seekPosition);
            }
            ImGui::SliderFloat("speed", &speed, 0.1f, 4.0f, "%.2fx");
            sourcePlaces.push_back(LastItemPlace("speed"));
        }
    }
    if (ImGui::CollapsingHeader("Effect", ImGuiTreeNodeFlags_DefaultOpen)) {
        if (host) {
            ImGui::Text("%s (%s)", host->Info().name.c_str(), host->Info().identifier.c_str());
            if (ImGui::Button("Reset all")) {
                panel->ResetAll(*host);
                SettingChanged();
            }
            ImGui::SameLine();
            if (ImGui::Button("Undo") && panel->Undo(*host))
                SettingChanged();
            // Draw answers whether a parameter changed. A value that the plugin refused is fetched
            // separately below, after the widgets have run.
            if (panel->Draw(*host))
                SettingChanged();
            if (std::optional<std::string> refusal = panel->TakeRefusal())
                Report(renderProblem, ExitCode::RenderFailed, *refusal);
            // ImGui settles a new window's layout over its first frames.
            if (options.printWidgets && ++panelFrames == settledPanelFrames) {
                // The source's widgets go first, then the parameters, whose places are those of
                // the draw just made.
                std::vector<WidgetPlace> shown = sourcePlaces;
                shown.insert(shown.end(), panel->Places().begin(), panel->Places().end());
                for (const WidgetPlace& place : shown)
                    Say("widget: " + place.name + " " + std::to_string(place.x) + " " +
                        std::to_string(place.y) + " " + std::to_string(place.width) + " " +
                        std::to_string(place.height));
            }
        } else {
            ImGui::TextDisabled("no plugin loaded");
        }
    }
    if (ImGui::CollapsingHeader("Tempo")) {
        float bpm = tempo.BeatsPerMinute();
        if (ImGui::InputFloat("BPM", &bpm, 1.0f, 10.0f, "%.1f"))
            tempo.SetBeatsPerMinute(bpm);
        ImGui::SameLine();
        if (ImGui::Button("Tap"))
            tempo.Tap(Now());
        ImGui::ProgressBar(tempo.At(Now()).barPhase, ImVec2(-1.0f, 0.0f), "bar");
    }
    if (ImGui::CollapsingHeader("Statistics", ImGuiTreeNodeFlags_DefaultOpen)) {
        ImGui::Text("%.1f fps, frame %.1f ms", statistics.FramesPerSecond(),
                    statistics.LastMilliseconds());
        const std::vector<float> graph = statistics.Graph();
        // Dear ImGui 1.86's plot takes its width as given: -1 would be one pixel, not "fill".
        ImGui::PlotLines("##frame times", graph.data(), static_cast<int>(graph.size()), 0,
                         "frame ms, 5 s", 0.0f, FLT_MAX,
                         ImVec2(ImGui::GetContentRegionAvail().x, 50.0f));
        if (host) {
            // The time is cut to five characters, so 1.234567 shows as "1.234". A dash stands in
            // until the first GPU reading arrives.
            ImGui::Text("plugin: CPU %.2f ms, GPU %s", host->LastCpuMilliseconds(),
                        gpuMilliseconds
                            ? (std::to_string(*gpuMilliseconds).substr(0, 5) + " ms").c_str()
                            : "-");
        }
        ImGui::Text("longest frame since last change: %.1f ms", statistics.LongestSinceChange());
        ImGui::Text("GL state check: %s",
                    options.check ? (violations == 0 ? "clean" : "VIOLATIONS") : "off (--check)");
    }
    if (ImGui::CollapsingHeader("Record", ImGuiTreeNodeFlags_DefaultOpen)) {
        if (ImGui::Button(recording ? "Stop (R)" : "Record (R)"))
            ToggleRecording();
        ImGui::SameLine();
        if (ImGui::Button("Snapshot (S)"))
            Snapshot();
        // Tested again because the button above may just have started or ended the recording.
        if (recording)
            ImGui::Text("%s: %llu frames", recording->Path().string().c_str(),
                        static_cast<unsigned long long>(recording->FramesGiven()));
    }
    ImGui::PopItemWidth();
    ImGui::End();
}

// Gathers the lines in a fixed order: violations, waiting, then the four slots. The banner is one
// window with one colour, that of its first line.
void Player::DrawBanners() {
    std::vector<std::pair<ImVec4, std::string>> lines;
    const ImVec4 red(0.75f, 0.05f, 0.05f, 0.95f);
    const ImVec4 amber(0.55f, 0.4f, 0.0f, 0.95f);
    if (violations > 0)
        lines.emplace_back(red, "GL state check: " + std::to_string(violations) +
                                    " violation(s); first: " + firstViolation);
    if (waiting)
        lines.emplace_back(amber, "waiting for the source: " + source->Source().Name() +
                                      " (showing its last frame)");
    for (const Problem* problem : {&pluginProblem, &sourceProblem, &renderProblem, &outputProblem})
        if (!problem->message.empty())
            lines.emplace_back(problem->code == ExitCode::Success ? amber : red, problem->message);
    if (lines.empty())
        return;
    const ImGuiViewport* screen = ImGui::GetMainViewport();
    // Over the picture, beside the panel or over it as the picture is.
    const float left = PanelBesidePicture() ? panelWidth : 0.0f;
    ImGui::SetNextWindowPos(ImVec2(screen->WorkPos.x + left, screen->WorkPos.y));
    // A height of zero lets ImGui fit the window to the wrapped lines.
    ImGui::SetNextWindowSize(ImVec2(screen->WorkSize.x - left, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, lines.front().first);
    ImGui::Begin("##banner", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing);
    for (const auto& [colour, text] : lines)
        ImGui::TextWrapped("%s", text.c_str());
    ImGui::End();
    // Has to match the push above the window; an unmatched one would carry the banner's colour
    // into later windows.
    ImGui::PopStyleColor();
}

void Player::DrawInterface() {
    window.BeginInterface();
    // Runs between begin and end because it asks ImGui about text input and open popups, and
    // before the panel so that Tab takes effect in this same draw.
    HandleKeys();
    if (panelShown)
        DrawPanel();
    DrawBanners();
    window.EndInterface();
}

void Player::DrawFrame() {
    // Rendering may leave another framebuffer bound and another viewport set, so both are put back
    // to the window before it is cleared.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(window.FramebufferWidth()),
               static_cast<GLsizei>(window.FramebufferHeight()));
    glClearColor(0.08f, 0.08f, 0.08f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Draws the host's last output again on passes without a tick, so the interface stays live at
    // any source rate.
    if (host && havePicture)
        view.Draw(host->OutputTexture(), outputRectangle);
    DrawInterface();
}

int Player::Run() {
    // Set before LoadPlugin, so that code which reads the environment while the plugin loads finds
    // it.
    setenv("FX_HOST_CLOCK", "1", 1);
    // A first guess at the size, replaced once a picture is there. The source is opened before the
    // plugin so that the host is made at its fitted size and not resized at once.
    outputRectangle = PictureArea();
    OpenSource(options.input);
    if (havePicture)
        outputRectangle = FitAspect(PictureArea(), pictureWidth, pictureHeight);
    LoadPlugin(pluginField);
    ApplyStartSettings();
    if (!options.recordFile.empty())
        ToggleRecording();
    while (!window.ShouldClose()) {
        // In real time the loop sleeps until the next tick or an event. In lockstep it does not
        // sleep here, because the wait happens in TakeSourceFrame.
        const double waitFor = options.lockstep ? 0.0 : nextTick - Now();
        window.WaitEvents(waitFor);
        for (const fs::path& dropped : window.TakeDroppedFiles()) {
            if (dropped.extension() == ".so")
                LoadPlugin(dropped.string());
            else
                OpenSource(dropped.string());
        }
        // Read after the events and dropped files, so that time spent loading a file is already in
        // it.
        const double now = Now();
        // In lockstep a frame waits for its source frame, and the window draws meanwhile.
        const bool tick = options.lockstep
                              ? ticks == 0 || paused || !source || TakeSourceFrame(lockstepWait)
                              : now >= nextTick;
        NoteWaiting(now);
        if (tick) {
            const double rate = source ? source->Source().FramesPerSecond() : 30.0;
            // Steps from the planned time, so small delays do not add up. At 25 fps a tick planned
            // for 10.00 and run at 10.01 puts the next at 10.04; run at 10.20 it puts the next at
            // 10.20, which avoids a burst of late ticks.
            nextTick = std::max(nextTick + 1.0 / rate, now);
            AdvanceSource(now);
            RenderFrame(now);
            // The first tick has no earlier one to measure from.
            if (ticks > 0)
                statistics.AddFrame(now, (now - lastTick) * 1000.0);
            lastTick = now;
            if (!paused)
                ++lockstepFrames;
        }
        DrawFrame();
        if (host)
            host->ForgetDebugMessages();
        if (tick) {
            // Counted after drawing, and ahead of the screenshot below, so that the frame which
            // reaches --frames is still drawn and can be saved.
            ++ticks;
            if (options.frames && ticks >= *options.frames)
                window.RequestClose();
        }
        // Reads the window before Present, as the back buffer's content is undefined after a swap.
        if (window.ShouldClose() && !options.screenshotFile.empty()) {
            try {
                WriteWhole(options.screenshotFile, headless::EncodePng(window.ReadWindow()),
                           CurrentInputs(), "--screenshot");
            } catch (const std::exception& error) {
                Report(outputProblem, ExitCode::RenderFailed, error.what());
            }
        }
        window.Present();
        // Printed after the first ticked frame was presented, so a program waiting for this line
        // finds a picture in the window.
        if (ticks == 1 && tick)
            Say("ready");
    }
    // The recording and the preset both need the host, so they are finished here while it still
    // exists. Their failures can then still change the exit status below.
    if (recording)
        StopRecording();
    if (!options.savePresetFile.empty())
        SavePreset(options.savePresetFile);
    char summary[128];
    std::snprintf(summary, sizeof summary, "played %llu frames, %.1f fps at the end",
                  static_cast<unsigned long long>(ticks), statistics.FramesPerSecond());
    Say(summary);
    // The first slot with a code other than Success wins, so a plugin problem hides a later output
    // problem in the status. Violations count when no slot has one.
    for (const Problem* problem : {&pluginProblem, &sourceProblem, &renderProblem, &outputProblem})
        if (problem->code != ExitCode::Success)
            return static_cast<int>(problem->code);
    return violations > 0 ? static_cast<int>(ExitCode::RenderFailed) : 0;
}

} // namespace

int Play(const PlayOptions& options) {
    // Comes before the window is made, so a bad path is refused without one flashing up.
    CheckCommandFiles(options);
    std::unique_ptr<Player> player;
    try {
        // Construction alone is inside the try: a window or context that cannot be made gets the
        // plugin-failure code, while errors thrown by Run keep their own.
        player = std::make_unique<Player>(options);
    } catch (const std::runtime_error& error) {
        throw ToolError(ExitCode::PluginFailed, error.what());
    }
    return player->Run();
}

} // namespace ffglplay
