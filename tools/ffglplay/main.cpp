// ffglplay: plays video, a picture, a camera or a test picture through an FFGL effect plugin in a
// window, with the plugin's parameters as widgets.
#include "PlayOptions.h"
#include "Player.h"
#include "PluginExitGuard.h"
#include "PluginTrial.h"
#include "ToolError.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>

namespace {

int Report(toolsupport::ExitCode code, const char* message) {
    std::fflush(stdout);
    std::fprintf(stderr, "ffglplay: %s\n", message);
    return static_cast<int>(code);
}

} // namespace

int main(int argc, char** argv) {
    using namespace ffglplay;
    const toolsupport::PluginExitGuard exitGuard("ffglplay", "playing");
    // An encoder that ended shows as a failed write, said in the window, not as this process
    // ended by the signal.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        const PlayOptions options = ParsePlayCommandLine(argc, argv);
        if (options.help) {
            std::cout << PlayHelpText();
            return 0;
        }
        if (options.version) {
            std::cout << "ffglplay " << KORVO_VERSION << '\n';
            return 0;
        }
        if (!options.trialPlugin.empty()) {
            RunPluginTrial(options.trialPlugin);
            return 0;
        }
        return Play(options);
    } catch (const toolsupport::ToolError& error) {
        return Report(error.Code(), error.what());
    } catch (const std::exception& error) {
        return Report(toolsupport::ExitCode::RenderFailed, error.what());
    }
}
