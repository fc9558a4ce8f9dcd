/*
 * Turns the argument vector into RenderOptions in two passes: CLI11 first sorts the arguments into
 * flags and raw texts, then Convert makes numbers of the texts, with error messages that name the
 * option. Rules about combinations, such as how many file names go with which option, are checked
 * last, once the single values are known to be good. Assignments, sweep and the names of key and
 * preset files are passed on as text and not interpreted here. The help text lives here too, with
 * the default plugin's path put in when it is asked for.
 */
#include "CommandLine.h"

#include "CommandLineParsing.h"
#include "DefaultPlugin.h"
#include "NumberText.h"
#include "TimeText.h"

#include <CLI/CLI.hpp>

#include <array>
#include <string_view>

namespace ffglrender {
namespace {

// Being noreturn lets callers use an optional straight after the check that fails on an empty one,
// with no else branch. The exception leaves through WithBadCommandLine, which ParseCommandLine
// wraps around the whole parse.
[[noreturn]] void Fail(const std::string& message) {
    throw toolsupport::UsageError(message);
}

// The quotes keep an empty argument visible in a message, as in: got "".
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// Zero parses as a number but is refused with the same message as text that does not parse, so a
// count that is returned is at least 1.
uint64_t FrameCount(const std::string& text) {
    const std::optional<uint64_t> count = toolsupport::ParseExact<uint64_t>(text);
    if (!count || *count == 0)
        Fail("--frames expects a whole number of at least 1, got " + Quoted(text));
    return *count;
}

// The option's name is passed in because --start and --duration share this conversion and the
// message has to say which one was wrong. A text of 1:30 stands for 90 seconds. The rule that a
// duration must be longer than 0 is not applied here but in Convert, since it does not hold for
// --start.
double Time(const std::string& option, const std::string& text) {
    const std::optional<double> seconds = toolsupport::ParseTime(text);
    if (!seconds)
        Fail(option + " expects a time such as 12.5 (seconds), 1:30 or 0:01:30.5, got " +
             Quoted(text));
    return *seconds;
}

// Values the user gave as text, converted once CLI11 has sorted the arguments.
struct GivenTexts {
    // For these fields an empty optional means the option was not given, while an optional holding
    // an empty string means it was given with an empty value. Convert needs that difference, for
    // example to refuse an empty --plugin.
    std::optional<std::string> plugin;
    std::optional<std::string> frames;
    std::optional<std::string> frameRate;
    std::optional<std::string> start;
    std::optional<std::string> duration;
    std::optional<std::string> size;
    std::optional<std::string> quality;
    std::optional<std::string> pngCompression;
    std::optional<std::string> crf;
    // The arguments that belong to no option, in the order given. ParseOptions checks their number
    // and takes the first as INPUT and the second as OUTPUT.
    std::vector<std::string> files;
};

// The error message in Convert and the help text spell out the same three names, so a format added
// here has to be added there as well.
constexpr std::array<const char*, 3> pixelFormats{"yuv420p", "yuv422p", "yuv444p"};

// Copies over only what was given, so an optional that is still empty afterwards means the user
// left that option out. The first bad value throws, and the checks run in the order written here,
// not in that of the command line: with "--crf x --frames 0" the complaint is about --frames.
void Convert(const GivenTexts& given, RenderOptions& options) {
    if (given.plugin) {
        // In RenderOptions an empty plugin name stands for the default plugin. Without this check
        // an empty --plugin, say from an unset shell variable, would quietly render with the
        // default instead of failing.
        if (given.plugin->empty())
            Fail("--plugin needs a file name; leave it out for the default plugin");
        options.plugin = *given.plugin;
    }
    if (given.frames)
        options.frames = FrameCount(*given.frames);
    if (given.frameRate) {
        // The parsed rate goes straight into the options and is tested there. A bad text leaves
        // the field empty, which would later read as "not given", so it has to throw here.
        options.frameRate = toolsupport::FrameRate::Parse(*given.frameRate);
        if (!options.frameRate)
            Fail("--fps expects a positive rate such as 30, 29.97 or 30000/1001, got " +
                 Quoted(*given.frameRate));
    }
    if (given.start)
        options.startSeconds = Time("--start", *given.start);
    if (given.duration) {
        options.durationSeconds = Time("--duration", *given.duration);
        // A length of exactly 0 is refused along with negative ones, because it would leave no
        // time to render.
        if (*options.durationSeconds <= 0.0)
            Fail("--duration must be longer than 0");
    }
    if (given.size) {
        // The text may leave out one side, as in 640x or x360. This step knows nothing of the
        // input picture, so the request is stored as it stands and the missing side has to be
        // worked out later.
        options.size = SizeRequest::Parse(*given.size);
        if (!options.size)
            Fail("--size expects WxH, Wx or xH with sides from 1 to 16384, such as 640x360 or "
                 "640x, got " +
                 Quoted(*given.size));
    }
    if (given.quality)
        options.quality = toolsupport::WholeNumberIn("--quality", *given.quality, 1, 100);
    if (given.pngCompression)
        options.pngCompression =
            toolsupport::WholeNumberIn("--png-compression", *given.pngCompression, 0, 9);
    // The limit of 63 is the wider of the two ranges in the help text, VP9's; H.264 ends at 51.
    // The output type plays no part in this check, so --crf 60 passes here even when OUTPUT is an
    // .mp4 file.
    if (given.crf)
        options.crf = toolsupport::WholeNumberIn("--crf", *given.crf, 0, 63);
    // The pixel format is written directly into the options, so an empty string has to count as
    // "not given" here. ParseOptions names --pix-fmt again in its RequireValues call, which comes
    // after this function. The comparison is exact, so YUV420P in capitals is refused.
    if (!options.pixelFormat.empty()) {
        bool known = false;
        for (const char* format : pixelFormats)
            known = known || options.pixelFormat == format;
        if (!known)
            Fail("--pix-fmt expects yuv420p, yuv422p or yuv444p, got " +
                 Quoted(options.pixelFormat));
    }
}

// The order of the steps matters. Help and version return before any value is checked, the
// conversions come next, and the rules on file names come last, because what is allowed there
// depends on --list-params and --save-preset. Input and output stay empty on the early returns, so
// a caller must look at the flags before it uses them.
RenderOptions ParseOptions(int argc, char** argv) {
    RenderOptions options;
    GivenTexts given;
    CLI::App app("ffglrender", "ffglrender");
    // Called without a name, this removes the help flag CLI11 adds by itself. Otherwise -h and
    // --help would already be taken when they are added below, and CLI11 would refuse the second
    // definition.
    app.set_help_flag();
    // The parameter is auto because the targets are of two kinds: optional texts in GivenTexts,
    // which Convert still has to work on, and plain strings in RenderOptions, which are final as
    // given.
    const auto text = [&app](const char* names, auto& value) {
        toolsupport::AddTextOption(app, names, value);
    };
    app.add_flag("-h,--help", options.help);
    app.add_flag("-V,--version", options.version);
    app.add_flag("-l,--list-params", options.listParameters);
    app.add_flag("--json", options.json);
    app.add_flag("-q,--quiet", options.quiet);
    app.add_flag("-y,--overwrite", options.overwrite);
    app.add_flag("--wall-clock", options.wallClock);
    text("-p,--plugin", given.plugin);
    // An option bound to a vector would otherwise go on taking the arguments after it. With one
    // value per -s, "-s Lines=220 photo.png out.png" leaves both pictures to the file names, and
    // repeating -s appends to the list in order, which the rule that the last setting wins relies
    // on.
    app.add_option("-s,--set", options.assignments)->allow_extra_args(false);
    text("--keys", options.keysFile);
    text("--preset", options.presetFile);
    text("--save-preset", options.savePresetFile);
    text("--sweep", options.sweep);
    text("-n,--frames", given.frames);
    text("-r,--fps", given.frameRate);
    text("--start", given.start);
    text("-t,--duration", given.duration);
    text("--size", given.size);
    text("--quality", given.quality);
    text("--png-compression", given.pngCompression);
    text("--crf", given.crf);
    text("--pix-fmt", options.pixelFormat);
    text("-f,--format", options.format);
    // A name without dashes makes this positional. It takes any number of names, so that a wrong
    // count is reported by the checks below in the tool's own words.
    app.add_option("files", given.files);
    // The program's own name in argv[0] is left out, since it would otherwise be taken for the
    // first file name.
    toolsupport::ParseCommandLine(app, std::vector<std::string>(argv + 1, argv + argc));
    // Returning before Convert means that "--help --frames 0" still shows the help instead of
    // complaining about the frame count, and that no file names are needed.
    if (options.help || options.version)
        return options;
    Convert(given, options);
    // These options end in plain strings, where an empty value looks the same as an option that
    // was left out. The app is handed over because it still knows which of them were on the
    // command line.
    toolsupport::RequireValues(
        app, {"--keys", "--preset", "--save-preset", "--sweep", "--format", "--pix-fmt"});

    const size_t fileCount = given.files.size();
    // This comes before the file names are looked at, so --json on an ordinary render is refused
    // even when INPUT and OUTPUT are fine.
    if (options.json && !options.listParameters)
        Fail("--json goes with --list-params");
    // Listing is decided before the --save-preset case and before the demand for two names,
    // because it renders nothing; a stray file name is refused rather than ignored.
    if (options.listParameters) {
        if (fileCount != 0)
            Fail("--list-params takes no INPUT or OUTPUT");
        return options;
    }
    // Writing a preset needs the plugin but nothing to render.
    if (fileCount == 0 && !options.savePresetFile.empty())
        return options;
    // No names at all are accepted only together with --save-preset, which has returned above. One
    // name still fails here, even with --save-preset: 0 or 1 gives "expected INPUT and OUTPUT", 3
    // gives "too many file names".
    if (fileCount != 2)
        Fail(fileCount < 2 ? "expected INPUT and OUTPUT" : "too many file names");
    options.input = given.files[0];
    options.output = given.files[1];
    // An empty argument still counts as a name, so the count of two does not rule it out. After
    // this check, empty names in the result come only from the early returns above.
    if (options.input.empty() || options.output.empty())
        Fail("INPUT and OUTPUT must not be empty");
    // Only this direction is checked: "-" without --format goes through, and so does a type that
    // does not exist, as the text of --format is not looked at here.
    if (!options.format.empty() && options.output != "-")
        Fail("--format is for OUTPUT \"-\"; a file's type comes from its extension");
    return options;
}

} // namespace

// Everything runs inside the wrapper, so errors raised by CLI11 and those from Fail take the same
// way out to the caller.
RenderOptions ParseCommandLine(int argc, char** argv) {
    return toolsupport::WithBadCommandLine([&] { return ParseOptions(argc, argv); });
}

// The limits and defaults told here are plain text, not taken from the code. A change to a range
// in Convert, or to an option in ParseOptions, has to be repeated by hand.
std::string HelpText() {
    // The text is two raw strings with the default plugin's path between them; the first is made a
    // std::string so that + can join them. A closing parenthesis directly followed by a double
    // quote would end a raw string early, so the text must not contain that pair.
    return std::string(R"(Usage: ffglrender [OPTIONS] INPUT OUTPUT
       ffglrender [--plugin PATH] --list-params [--json]
       ffglrender [--plugin PATH] [--preset FILE] [--set NAME=VALUE]... --save-preset FILE

Renders pictures, picture sequences and videos through an FFGL 2 effect plugin in a
headless OpenGL host. Without --plugin the Korvoi Vura effect of the build tree is used.

INPUT is one of
  picture.png, picture.jpg   a PNG or JPEG picture (recognised by its content; 8 or 16
                             bits per channel)
  frames/in_%04d.png         numbered pictures: every file of that folder whose name is
                             the pattern with a number in place of %d or %0Nd, in number
                             order ("%%" stands for a literal %)
  frames/                    a folder: its PNG and JPEG files (.png, .jpg, .jpeg) in
                             natural name order (frame2 before frame10)
  clip.mp4                   a video (.mp4 .m4v .mov .mkv .webm .avi .gif .mpg .mpeg .ts
                             .mts .m2ts .wmv .flv .ogv .y4m), decoded by ffmpeg

OUTPUT is one of
  out.png, out.jpg, out.webp one picture when one frame is rendered (also one frame of
                             a video or sequence); several frames are numbered
                             out_0001.png, out_0002.png, ...
  out/out_%04d.png           numbered pictures (.png, .jpg or .webp); frames of a numbered
                             input keep their input numbers, others count from 1
  out/                       a folder (made if missing): each frame is named after its
                             input file, with .png; a repeated picture or a video gives
                             NAME_0001.png, NAME_0002.png, ...
  out.mp4                    a video in any of the input video formats, encoded by ffmpeg
  -                          standard output: one picture (PNG, or --format jpg/webp), or
                             a video with --format mkv, mp4, webm, y4m, ...

A file the command writes (OUTPUT, standard output, --save-preset) that is a file it reads
(INPUT, --keys, --preset) or another file it writes, under any name or link, is refused
before anything is written, and so is an existing output file unless -y is given. Output
goes to a hidden temporary file in the target folder that is renamed when everything
succeeded, so an error or an interruption leaves no partial output behind (standard output
cannot be taken back); a file replaced keeps its permissions.

Every frame is rendered at the input picture's size, or at --size, to which every frame
is resampled (so a folder of pictures of mixed sizes takes --size). Pictures are handed
to the plugin with premultiplied alpha, and the plugin's premultiplied output is written
with straight (un-premultiplied) alpha; PNG and WebP keep the alpha channel, JPEG and
video drop it. The host time (FF_SET_TIME) starts at 0 and advances by one frame interval
per frame, and the plugin's own clock follows it (FX_HOST_CLOCK=1 for the plugin), so
the same command gives the same pictures every time; --wall-clock lets the plugin's
clock run on the wall clock instead, as in a live host.

Video needs ffmpeg and ffprobe on the PATH. A video keeps its frame rate; its audio is
passed through to a video output (re-encoded for the container, cut to the rendered
part; .gif and .y4m carry none). When --fps changes the rate the audio is sped up or
slowed down with the video, keeping its pitch, so both stay in sync; a video that states
no frame rate loses its audio, with a warning. .mp4, .m4v, .mov and .mkv get H.264 and
.webm VP9, both in yuv420p unless --pix-fmt says otherwise; .y4m gets yuv444p; the other
types get ffmpeg's defaults. A side that the pixel format needs even but is odd gets one
more column or row that repeats the edge, so nothing is stretched.

Options
  -p, --plugin PATH      the plugin library to load; default:
                         )") +
           toolsupport::DefaultPluginPath().string() + R"(
  -s, --set NAME=VALUE   set a parameter before the first frame; repeatable, the last
                         setting of a parameter wins. NAME is the host name (Render_Scale)
                         or the display name (Render Scale), in any letter case. VALUE:
                           numbers within the parameter's range (Lines=220);
                           whole numbers for integer parameters;
                           on/off, true/false, yes/no or 1/0 for booleans (Invert=on);
                           an option's label or element number ("Render Scale=50%",
                           Material=3);
                           any text for text and file parameters.
  -s, --set NAME=A..B    ramp a number parameter linearly from A on the first frame to B
                         on the last (Lines=40..300)
      --keys FILE        keyframes (time, name, value) from a JSON or CSV file: number
                         parameters move linearly between keyframes, others hold each
                         value until the next
      --preset FILE      parameter settings from a JSON preset, before any --set
      --save-preset FILE write the settings in force at the first frame as a JSON preset;
                         without INPUT and OUTPUT nothing is rendered
      --sweep NAME=A..B:N
                         render N times, with NAME evenly from A to B (option parameters
                         by element number), into one contact sheet picture with a label
                         under each; a video or sequence is rendered from its start (or
                         --start) by a new instance per cell, and each cell shows its last
                         frame, so settings that need motion (Inertia) show
  -n, --frames N         a picture input is rendered N times as a numbered sequence (for
                         time-dependent features); a sequence or a video stops after N
                         frames. Default: 1 for a picture, every frame otherwise.
  -r, --fps RATE         frame rate for the host time and a video output: 30, 29.97 or
                         30000/1001. Default: the input video's rate, or 30.
      --start TIME       begin at TIME of a video or a picture sequence: seconds (12.5),
                         m:s or h:m:s (1:02:03.5)
  -t, --duration TIME    render TIME of the input; a picture is repeated for that long
      --size WxH         render at another size (640x360); 640x or x360 keep the input's
                         aspect ratio. The input is resampled in linear light.
      --quality Q        JPEG and WebP quality, 1 to 100 (default 90)
      --png-compression L
                         PNG compression, 0 (none) to 9 (smallest, slowest); default 1,
                         fast enough that the files are written beside the render
      --crf N            video quality, lower is better: H.264 0 to 51 (default 18), VP9 0
                         to 63 (default 31)
      --pix-fmt FORMAT   yuv420p (default, plays everywhere), yuv422p or yuv444p (full
                         colour resolution; fewer players take it)
  -f, --format TYPE      the output type for OUTPUT "-": png, jpg, webp, or a video type
  -y, --overwrite        replace existing output files
      --wall-clock       the plugin's clock follows the wall clock, not the host time
  -l, --list-params      print the plugin's identity and its parameters as a host sees
                         them (index, name, display name, type, range, default, option
                         labels), then exit
      --json             with --list-params: the same as JSON
  -q, --quiet            no progress line (shown only when standard error is a terminal)
  -h, --help             show this help and exit
  -V, --version          show the version and exit
  --                     ends the options, for file names that begin with '-'

Examples
  ffglrender photo.jpg engraved.png
  ffglrender --set Lines=220 --set Invert=1 --set "Render Scale=50%" photo.png out.png
  ffglrender --frames 60 --set Grain=0.8 photo.png grain_%03d.png
  ffglrender --duration 3 --set Lines=40..300 photo.png sweep.mp4
  ffglrender --start 1:30 --duration 10 --crf 20 clip.mp4 part.mp4
  ffglrender --size 640x --quality 85 photo.png small.jpg
  ffglrender --sweep Lines=40..300:9 photo.png sheet.png
  ffglrender --keys moves.csv clip.mp4 -y clip_engraved.mp4
  ffglrender --set Angle=90 --format mkv clip.mp4 - | ffplay -
  ffglrender --plugin ./OtherEffect.so --list-params --json

Exit codes
  0    success
  1    rendering or writing failed: the plugin refused a frame or a value, or the output
       cannot be written (missing or unwritable folder, full disk, ffmpeg's encoder
       failed or is missing)
  2    the command asks for something wrong: unknown option, bad value, unknown parameter,
       value outside the range, unknown option label, bad --keys or --preset file, an
       output type the tool does not write, an output that is the input, an existing
       output without -y
  3    the input cannot be read: missing, unreadable, damaged or unsupported, or ffmpeg or
       ffprobe failed to read it or are missing
  4    the plugin failed: dlopen, missing export, not an effect, FF_INITIALISE_V2,
       GL context, FF_INSTANTIATE_GL
  130  interrupted (SIGINT, SIGTERM, SIGHUP); partial output is removed
)";
}

} // namespace ffglrender
