#include "Interruption.h"

#include "ChildProcess.h"
#include "ToolError.h"

#include <csignal>

namespace ffglrender {
namespace {

volatile std::sig_atomic_t caughtSignal = 0;
bool writesFiles = true;

// An ffmpeg or ffprobe the tool waits for gets the signal too; it would not when the signal
// came from kill rather than from the terminal. Its failure then ends the wait.
extern "C" void RememberSignal(int signal) {
    caughtSignal = signal;
    toolsupport::ChildProcess::SignalRunning(signal);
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
