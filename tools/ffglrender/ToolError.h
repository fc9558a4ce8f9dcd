// A failure that ends the run: a one-line message and the exit code that classifies it.
#pragma once

#include <stdexcept>
#include <string>

namespace ffglrender {

// The documented exit codes (see the help text).
enum class ExitCode : int {
    Success = 0,
    RenderFailed = 1,   // the plugin refused a frame, ffmpeg failed, the output cannot be written
    BadCommandLine = 2, // unknown option, missing argument, unknown parameter, bad value
    BadFile = 3,        // missing, unreadable or unsupported input; unsupported output
    PluginFailed = 4,   // dlopen, missing export, not an effect, GL context, FF_INSTANTIATE_GL
    Interrupted = 130,  // SIGINT, SIGTERM or SIGHUP
};

class ToolError : public std::runtime_error {
public:
    ToolError(ExitCode code, const std::string& message)
        : std::runtime_error(message), code(code) {}

    ExitCode Code() const { return code; }

private:
    ExitCode code;
};

} // namespace ffglrender
