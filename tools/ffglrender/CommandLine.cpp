#include "CommandLine.h"

#include "DefaultPlugin.h"
#include "NumberText.h"
#include "ToolError.h"

#include <getopt.h>

#include <string_view>

namespace ffglrender {
namespace {

[[noreturn]] void Fail(const std::string& message) {
    throw ToolError(ExitCode::BadCommandLine, message + " (--help shows the usage)");
}

uint64_t FrameCount(std::string_view text) {
    const std::optional<uint64_t> count = toolsupport::ParseExact<uint64_t>(text);
    if (!count || *count == 0)
        Fail("--frames expects a whole number of at least 1, got \"" + std::string(text) + "\"");
    return *count;
}

const option longOptions[] = {{"help", no_argument, nullptr, 'h'},
                              {"version", no_argument, nullptr, 'V'},
                              {"list-params", no_argument, nullptr, 'l'},
                              {"quiet", no_argument, nullptr, 'q'},
                              {"plugin", required_argument, nullptr, 'p'},
                              {"set", required_argument, nullptr, 's'},
                              {"frames", required_argument, nullptr, 'n'},
                              {"fps", required_argument, nullptr, 'r'},
                              {nullptr, 0, nullptr, 0}};

// getopt reports a missing value by the option's short letter, whichever form was typed.
std::string OptionNamed(int letter) {
    for (const option& candidate : longOptions)
        if (candidate.name != nullptr && candidate.val == letter)
            return std::string("--") + candidate.name + " (-" + static_cast<char>(letter) + ")";
    return std::string("-") + static_cast<char>(letter);
}

// An unknown short option is in optopt; an unknown long one is the argument just read.
std::string UnknownOption(char** argv) {
    if (optopt != 0)
        return std::string("-") + static_cast<char>(optopt);
    const std::string argument = argv[optind - 1];
    return argument.substr(0, argument.find('='));
}

} // namespace

RenderOptions ParseCommandLine(int argc, char** argv) {
    RenderOptions options;
    // getopt keeps its position in globals: 0 starts a fresh scan. Its own messages are off so
    // that every error reads the same way.
    optind = 0;
    opterr = 0;
    int code = 0;
    while ((code = getopt_long(argc, argv, ":hVlqp:s:n:r:", longOptions, nullptr)) != -1) {
        switch (code) {
        case 'h':
            options.help = true;
            break;
        case 'V':
            options.version = true;
            break;
        case 'l':
            options.listParameters = true;
            break;
        case 'q':
            options.quiet = true;
            break;
        case 'p':
            options.plugin = optarg;
            break;
        case 's':
            options.assignments.emplace_back(optarg);
            break;
        case 'n':
            options.frames = FrameCount(optarg);
            break;
        case 'r':
            options.frameRate = FrameRate::Parse(optarg);
            if (!options.frameRate)
                Fail("--fps expects a positive rate such as 30, 29.97 or 30000/1001, got \"" +
                     std::string(optarg) + "\"");
            break;
        case ':':
            Fail("option " + OptionNamed(optopt) + " needs a value");
        default:
            Fail("unknown option " + UnknownOption(argv));
        }
    }
    const int remaining = argc - optind;
    if (options.help || options.version)
        return options;
    if (options.listParameters) {
        if (remaining != 0)
            Fail("--list-params takes no INPUT or OUTPUT");
        return options;
    }
    if (remaining != 2)
        Fail(remaining < 2 ? "expected INPUT and OUTPUT" : "too many file names");
    options.input = argv[optind];
    options.output = argv[optind + 1];
    if (options.input.empty() || options.output.empty())
        Fail("INPUT and OUTPUT must not be empty");
    return options;
}

std::string HelpText() {
    return std::string(R"(Usage: ffglrender [OPTIONS] INPUT OUTPUT
       ffglrender [--plugin PATH] --list-params

Renders pictures, picture sequences and videos through an FFGL 2 effect plugin in a
headless OpenGL host. Without --plugin the Korvoi Vura effect of the build tree is used.

INPUT is one of
  picture.png, picture.jpg   a PNG or JPEG picture (recognised by its content)
  frames/in_%04d.png         numbered pictures: every file of that folder whose name is
                             the pattern with a number in place of %d or %0Nd, in number
                             order ("%%" stands for a literal %)
  frames/                    a folder: its PNG and JPEG files (.png, .jpg, .jpeg) in
                             natural name order (frame2 before frame10)
  clip.mp4                   a video (.mp4 .m4v .mov .mkv .webm .avi .gif .mpg .mpeg .ts
                             .mts .m2ts .wmv .flv .ogv .y4m), decoded by ffmpeg

OUTPUT is one of
  out.png                    one PNG picture when one frame is rendered; several frames
                             are numbered out_0001.png, out_0002.png, ...
  out/out_%04d.png           numbered PNG pictures; frames of a numbered input keep
                             their input numbers, others count from 1
  out/                       a folder (made if missing): each frame is named after its
                             input file, with .png; a repeated picture or a video gives
                             NAME_0001.png, NAME_0002.png, ...
  out.mp4                    a video in any of the input video formats, encoded by ffmpeg

Every frame is rendered at the input picture's size. Pictures are handed to the plugin
with premultiplied alpha, and the plugin's premultiplied output is written with straight
(un-premultiplied) alpha, in PNG pictures and video frames alike; PNG keeps the alpha
channel. The host time (FF_SET_TIME) starts at 0 and advances by one frame interval per
frame. Output goes to a hidden temporary file in the target folder that is renamed when
everything succeeded, so an error or an interruption leaves no partial output behind;
existing files of the same name are replaced.

Video needs ffmpeg and ffprobe on the PATH. A video keeps its frame rate; its audio is
passed through to a video output (re-encoded for the container, cut to the rendered
length; .gif and .y4m carry none). .mp4, .m4v, .mov and .mkv get H.264 in yuv420p when
both sides of the picture are even, .y4m gets yuv444p; everything else is ffmpeg's default
for the container.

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
  -n, --frames N         a picture input is rendered N times as a numbered sequence (for
                         time-dependent features); a sequence or a video stops after N
                         frames. Default: 1 for a picture, every frame otherwise.
  -r, --fps RATE         frame rate for the host time and a video output: 30, 29.97 or
                         30000/1001. Default: the input video's rate, or 30.
  -l, --list-params      print the plugin's identity and its parameters as a host sees
                         them (index, name, display name, type, range, default, option
                         labels), then exit
  -q, --quiet            no progress line (shown only when standard error is a terminal)
  -h, --help             show this help and exit
  -V, --version          show the version and exit
  --                     ends the options, for file names that begin with '-'

Examples
  ffglrender photo.jpg engraved.png
  ffglrender --set Lines=220 --set Invert=1 --set "Render Scale=50%" photo.png out.png
  ffglrender --frames 60 --set Grain=0.8 photo.png grain_%03d.png
  ffglrender --frames 90 --fps 30 photo.png wobble.mp4
  ffglrender --set Angle=90 clip.mp4 clip_engraved.mp4
  ffglrender frames/in_%04d.png out/
  ffglrender --plugin ./OtherEffect.so --list-params

Exit codes
  0    success
  1    rendering failed: the plugin refused a frame or a parameter, ffmpeg failed, or the
       output could not be written
  2    bad command line: unknown option, missing argument, unknown parameter name, value
       outside the range, unknown option label
  3    bad file: missing, unreadable or unsupported input, unsupported output type, or a
       video while ffmpeg is not installed
  4    the plugin failed: dlopen, missing export, not an effect, FF_INITIALISE_V2,
       GL context, FF_INSTANTIATE_GL
  130  interrupted (SIGINT, SIGTERM, SIGHUP); partial output is removed
)";
}

} // namespace ffglrender
