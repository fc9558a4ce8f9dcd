/*
 * Turns the command line into a PlayOptions value and holds the help text. ParsePlayCommandLine
 * runs ParseOptions inside the toolsupport wrapper for bad command lines. ParseOptions registers
 * the options with CLI11, parses, and returns early for help or version. After that it checks the
 * values that need more than a string: the frame count, the window size and the single input.
 * Nothing is opened or loaded here.
 */
#include "PlayOptions.h"

#include "CommandLineParsing.h"
#include "PluginTrial.h"

#include <CLI/CLI.hpp>

namespace ffglplay {
namespace {

// Throws the same UsageError type for the checks made by hand here, so that the wrapper in
// ParsePlayCommandLine sees them as command line errors.
[[noreturn]] void Fail(const std::string& message) {
    throw toolsupport::UsageError(message);
}

PlayOptions ParseOptions(int argc, char** argv) {
    PlayOptions options;
    // Frames and size are read as optional text first, so that an absent option keeps the default
    // and a given one goes through the range checks below.
    std::optional<std::string> frames;
    std::optional<std::string> size;
    std::vector<std::string> files;
    CLI::App app("ffglplay", "ffglplay");
    // Called without a name this removes CLI11's own help flag, which would otherwise claim -h and
    // --help and end the parse before the flag below could be set.
    app.set_help_flag();
    const auto text = [&app](const char* names, auto& value) {
        toolsupport::AddTextOption(app, names, value);
    };
    app.add_flag("-h,--help", options.help);
    app.add_flag("-V,--version", options.version);
    app.add_flag("--check", options.check);
    app.add_flag("--lockstep", options.lockstep);
    app.add_flag("--hide-panel", options.hidePanel);
    app.add_flag("--full-screen", options.fullScreen);
    app.add_flag("--print-widgets", options.printWidgets);
    text("-p,--plugin", options.plugin);
    // A vector option in CLI11 may take several values in a row. Refusing extra ones keeps "-s
    // gain=1 clip.mp4" from swallowing clip.mp4 as a second assignment.
    app.add_option("-s,--set", options.assignments)->allow_extra_args(false);
    text("--preset", options.presetFile);
    text("--save-preset", options.savePresetFile);
    text("-n,--frames", frames);
    text("--screenshot", options.screenshotFile);
    text("--record", options.recordFile);
    text("--size", size);
    // Not in the help: the player starts it for itself.
    text(TrialOption, options.trialPlugin);
    // Collected as a list although one input is allowed, so that a second one reaches the check
    // below and gets its message.
    app.add_option("input", files);
    toolsupport::ParseCommandLine(app, std::vector<std::string>(argv + 1, argv + argc));
    // Returns before the remaining checks, so "--help --frames 0" still yields the help. The frame
    // count, size and input are not filled in on this path.
    if (options.help || options.version)
        return options;
    toolsupport::RequireValues(
        app, {"--plugin", "--preset", "--save-preset", "--screenshot", "--record"});
    if (frames)
        options.frames = toolsupport::WholeNumberIn<uint64_t>("--frames", *frames, 1, UINT64_MAX);
    if (size) {
        // Splits at the first lower-case x: "960x540" has it at index 3, giving "960" and, from
        // index 4, "540". A second x would stay in the height text and be left to the number
        // check.
        const size_t cross = size->find('x');
        if (cross == std::string::npos)
            Fail("--size expects WxH such as 960x540, got \"" + *size + "\"");
        options.width =
            toolsupport::WholeNumberIn<uint32_t>("--size", size->substr(0, cross), 1, 16384);
        options.height =
            toolsupport::WholeNumberIn<uint32_t>("--size", size->substr(cross + 1), 1, 16384);
    }
    if (files.size() > 1)
        Fail("expected at most one INPUT");
    if (!files.empty())
        options.input = files[0];
    return options;
}

} // namespace

// The lambda captures by reference, which is fine because the wrapper's result is returned before
// the arguments go out of scope.
PlayOptions ParsePlayCommandLine(int argc, char** argv) {
    return toolsupport::WithBadCommandLine([&] { return ParseOptions(argc, argv); });
}

std::string PlayHelpText() {
    // Written by hand, so it has to be kept in step with the code: the options registered above,
    // the default size in PlayOptions, the keys in HandleKeys, the five-second seek step, the
    // output file names and the form of the "widget:" line. The raw string ends at the first
    // closing parenthesis followed by a double quote, so that pair must not appear in the text.
    return R"(Usage: ffglplay [OPTIONS] [INPUT]

Plays a video, a picture, a camera or a test picture through an FFGL 2 effect plugin in a
window, with a widget for every parameter. Without --plugin the Korvoi Vura effect of the
build tree is used.

INPUT is one of
  clip.mp4                a video (.mp4 .mov .mkv .webm ...), decoded by ffmpeg, looping
  picture.png             a PNG or JPEG picture
  camera, camera:/dev/video2
                          a V4L2 camera through ffmpeg (camera: /dev/video0)
  test                    the built-in test picture, moving (also without INPUT)
A file dropped on the window, or opened from the Source menu, replaces the input.

Options
  -p, --plugin PATH       the effect plugin (.so)
  -s, --set NAME=VALUE    a parameter value, as ffglrender takes it (repeatable)
  --preset FILE           parameter values from a preset file (ffglrender --save-preset)
  --save-preset FILE      at the end, save the settings as a preset file, which
                          ffglrender --preset renders with
  --check                 check the GL state and GL errors of every plugin call; a
                          violation shows a red banner and is printed
  --lockstep              every drawn frame takes the next source frame, timed as the
                          file times it (reproducible, as ffglrender renders)
  -n, --frames N          quit after N drawn frames
  --screenshot FILE       at the end, save the whole window as PNG
  --record FILE           record the output from the first frame (.mp4 .mkv .webm ...)
                          An existing file of these names is replaced; one that is INPUT,
                          the --preset file or another of them is refused.
  --size WxH              the window's size (default 960x540)
  --hide-panel            start with the panel hidden
  --full-screen           start full screen
  --print-widgets         print where each parameter's widget is ("widget: NAME X Y W
                          H", window pixels from the top left) once the panel has
                          settled
  -h, --help              this text
  -V, --version           the version

Keys
  Space                   pause / play
  Right, Left             one frame forward / back (pauses)
  Up, Down                seek 5 seconds forward / back
  Tab                     hide / show the panel
  F                       full screen on / off
  S                       save the current output as PNG (ffglplay-snapshot-N.png)
  R                       start / stop recording (ffglplay-recording-N.mp4)
  Ctrl+Z                  undo the last parameter change
  T                       tap tempo
  Escape                  close an open menu, combo or colour picker; quit when none is
  Ctrl+Q                  quit

Exit status: 0 done; 1 a plugin call failed or broke the GL state (--check), or an output
could not be written; 2 bad command line; 3 the input could not be read; 4 the plugin could
not be loaded or the window or its GL context could not be made. The status names the last
problem still shown when the player quits.
)";
}

} // namespace ffglplay
