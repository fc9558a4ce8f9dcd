// A failure that ends the run: a one-line message and the exit code that classifies it.
#pragma once

#include <stdexcept>
#include <string>

namespace toolsupport {

// The documented exit codes (see the help text): one code for each kind of failure.
enum class ExitCode : int {
    Success = 0,
    // The plugin refused a frame or a value, or the output cannot be written: a missing or
    // unwritable folder, a full disk, ffmpeg's encoder failing or missing.
    RenderFailed = 1,
    // What the command asks for is wrong: unknown option, bad value, unknown parameter, an
    // output type the tool does not write, an output that is the input, an existing output
    // without -y.
    BadCommandLine = 2,
    // The input cannot be read: missing, unreadable, damaged or unsupported, ffmpeg's decoder or
    // ffprobe failing or missing.
    BadFile = 3,
    // dlopen, missing export, not an effect, GL context, FF_INSTANTIATE_GL, an unreadable
    // answer, a file cut short; or the plugin ended the process.
    PluginFailed = 4,
    // SIGINT, SIGTERM or SIGHUP.
    Interrupted = 130,
};

class ToolError : public std::runtime_error {
public:
    ToolError(ExitCode code, const std::string& message)
        : std::runtime_error(message), code(code) {}

    ExitCode Code() const { return code; }

private:
    ExitCode code;
};

} // namespace toolsupport
