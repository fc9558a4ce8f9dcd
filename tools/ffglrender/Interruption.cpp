#include "Interruption.h"

#include "ToolError.h"

#include <csignal>

namespace ffglrender {
namespace {

volatile std::sig_atomic_t caughtSignal = 0;
bool writesFiles = true;

extern "C" void RememberSignal(int signal) {
    caughtSignal = signal;
}

} // namespace

void CatchInterruptions(bool outputIsFiles) {
    writesFiles = outputIsFiles;
    struct sigaction action {};
    action.sa_handler = &RememberSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes on the ffmpeg pipes carry on; the flag is looked at between frames.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

bool WasInterrupted() {
    return caughtSignal != 0;
}

void StopIfInterrupted() {
    if (WasInterrupted())
        throw InterruptionError();
}

toolsupport::ToolError InterruptionError() {
    return toolsupport::ToolError(toolsupport::ExitCode::Interrupted,
                                  "interrupted by signal " + std::to_string(caughtSignal) +
                                      (writesFiles ? "; partial output removed" : ""));
}

} // namespace ffglrender
