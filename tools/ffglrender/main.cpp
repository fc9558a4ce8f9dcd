// ffglrender: renders pictures, picture sequences and videos through an FFGL effect plugin.
#include "CommandLine.h"
#include "Interruption.h"
#include "PluginExitGuard.h"
#include "RenderJob.h"
#include "ToolError.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>

namespace {

int Report(toolsupport::ExitCode code, const char* message) {
    if (ffglrender::WasInterrupted() && code != toolsupport::ExitCode::Interrupted) {
        const toolsupport::ToolError interruption = ffglrender::InterruptionError();
        return Report(interruption.Code(), interruption.what());
    }
    std::fflush(stdout);
    std::fprintf(stderr, "ffglrender: %s\n", message);
    return static_cast<int>(code);
}

// A reader that has gone (... | head) ends the tool as it ends other programs: by SIGPIPE,
// without a message. The signal is ignored while the tool runs, for its ffmpeg pipes.
int EndForAClosedPipe() {
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
    return 128 + SIGPIPE;
}

} // namespace

int main(int argc, char** argv) {
    using namespace ffglrender;
    const toolsupport::PluginExitGuard exitGuard("ffglrender", "rendering");
    try {
        const RenderOptions options = ParseCommandLine(argc, argv);
        if (options.help) {
            std::cout << HelpText();
            return 0;
        }
        if (options.version) {
            std::cout << "ffglrender " << KORVO_VERSION << '\n';
            return 0;
        }
        CatchInterruptions(!options.listParameters &&
                           (options.output != "-" || !options.savePresetFile.empty()));
        if (options.listParameters)
            ListParameters(options, std::cout);
        else
            Render(options);
        std::cout.flush();
        if (std::cout)
            return 0;
        if (errno == EPIPE)
            return EndForAClosedPipe();
        return Report(toolsupport::ExitCode::RenderFailed, "cannot write to standard output");
    } catch (const toolsupport::ToolError& error) {
        return Report(error.Code(), error.what());
    } catch (const std::exception& error) {
        return Report(toolsupport::ExitCode::RenderFailed, error.what());
    }
}
