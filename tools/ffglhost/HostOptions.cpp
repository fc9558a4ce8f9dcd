/*
 * Turns ffglhost's arguments into a HostOptions in one pass from left to right, collecting file
 * names apart from options so that the two can be mixed in any order. Errors are thrown as
 * UsageError with the offending text in the message. Only the form of the command line is judged
 * here: no file is opened, and settings are passed on unparsed.
 */
#include "HostOptions.h"

#include "NumberText.h"

namespace ffglhost {
namespace {

// "LARGEST,MEAN": whole channel steps, then a mean in steps.
headless::ImageTolerance ParseTolerance(const std::string& text) {
    // A missing comma leaves both numbers empty, so the single test below refuses it together with
    // unreadable and negative ones. "1,0.05" splits into a largest step of 1 and a mean of 0.05.
    const size_t comma = text.find(',');
    const std::optional<int> largest = comma == std::string::npos
                                           ? std::nullopt
                                           : toolsupport::ParseExact<int>(text.substr(0, comma));
    const std::optional<float> mean = comma == std::string::npos
                                          ? std::nullopt
                                          : toolsupport::ParseNumber(text.substr(comma + 1));
    if (!largest || !mean || *largest < 0 || *mean < 0.0f)
        throw toolsupport::UsageError(
            "--tolerance takes LARGEST,MEAN (for example 1,0.05), got \"" + text + "\"");
    return {*largest, *mean};
}

} // namespace

// The header's extern declaration gives this constant external linkage, so that other sources can
// print it. The default of 3 frames is repeated from HostOptions and has to change with it.
const char* const HostUsage =
    R"(Usage: ffglhost [OPTIONS] PLUGIN INPUT OUTPUT

Loads an FFGL effect plugin (a DLL) the way a Windows host does, renders the
INPUT picture (PNG or JPEG) through it in a hidden window's OpenGL 4.1 core
context and writes the last frame to OUTPUT (PNG). Every call into the plugin
is checked for GL errors and for host GL state left changed.

Options:
  -s, --set NAME=VALUE     set a parameter by name before the first frame
  -n, --frames N           frames to render (default 3), 1/30 s apart
  -e, --expect PICTURE     the output must match this picture
  -t, --tolerance L,M      largest and mean channel difference allowed by
                           --expect, in 8-bit steps (default 0,0)
  -y, --overwrite          replace OUTPUT when it exists (never the INPUT)
  -h, --help               show this text

Exit status: 0 success; 1 the plugin or the host failed, or a call raised a
GL error or left GL state changed; 2 bad command line or setting; 3 the
output differs from --expect.
)";

HostOptions ParseHostOptions(const std::vector<std::string>& arguments) {
    HostOptions options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Moves i on to the value, so the loop does not look at it again. Whatever follows is
        // taken, even if it looks like an option: "-e -y" expects a picture named "-y" and does
        // not set overwrite.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw toolsupport::UsageError(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "-h" || argument == "--help") {
            options.help = true;
        } else if (argument == "-s" || argument == "--set") {
            options.settings.push_back(value());
        } else if (argument == "-n" || argument == "--frames") {
            const std::string& text = value();
            const std::optional<int> frames = toolsupport::ParseExact<int>(text);
            if (!frames || *frames < 1)
                throw toolsupport::UsageError("--frames takes a whole number from 1, got \"" +
                                              text + "\"");
            options.frames = *frames;
        } else if (argument == "-e" || argument == "--expect") {
            options.expected = value();
        } else if (argument == "-y" || argument == "--overwrite") {
            options.overwrite = true;
        } else if (argument == "-t" || argument == "--tolerance") {
            options.tolerance = ParseTolerance(value());
        } else if (argument.size() > 1 && argument[0] == '-') {
            // The size test above lets a lone "-" through as a file name; anything longer that
            // starts with a dash and was not matched ends here.
            throw toolsupport::UsageError("unknown option " + argument);
        } else {
            positional.push_back(argument);
        }
    }
    // Help needs no file names, so it returns before they are counted. An unknown option or a bad
    // value still throws, as the loop has already read every argument.
    if (options.help)
        return options;
    if (positional.size() != 3)
        throw toolsupport::UsageError("expected PLUGIN INPUT OUTPUT, got " +
                                      std::to_string(positional.size()) + " file names");
    options.plugin = positional[0];
    options.input = positional[1];
    options.output = positional[2];
    return options;
}

} // namespace ffglhost
