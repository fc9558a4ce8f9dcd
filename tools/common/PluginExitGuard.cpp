#include "PluginExitGuard.h"

#include "ChildProcess.h"
#include "PendingFile.h"
#include "ToolError.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace toolsupport {
namespace {

bool registered = false;
const char* guardedTool = nullptr;
const char* currentStage = nullptr;

[[noreturn]] void EndAsPluginFailure(const char* how) {
    std::fflush(stdout);
    std::fprintf(stderr,
                 "%s: the plugin ended the process during %s (%s); the job did not finish\n",
                 guardedTool, currentStage, how);
    std::fflush(stderr);
    ChildProcess::KillRunning();
    PendingFile::DiscardAllAlive();
    // Nothing more of the plugin's or the tool's exit handlers: the plugin's state is unknown.
    _exit(static_cast<int>(ExitCode::PluginFailed));
}

void OnExit(int status, void*) {
    if (guardedTool == nullptr)
        return;
    char how[32];
    std::snprintf(how, sizeof how, "exit status %d", status);
    EndAsPluginFailure(how);
}

void OnQuickExit() {
    if (guardedTool != nullptr)
        EndAsPluginFailure("quick_exit");
}

} // namespace

PluginExitGuard::PluginExitGuard(const char* tool, const char* job) {
    // Registered first, so run last: after the exit handlers and destructors a plugin registers,
    // which may still print why it quit.
    if (!registered) {
        on_exit(OnExit, nullptr);
        at_quick_exit(OnQuickExit);
        registered = true;
    }
    guardedTool = tool;
    currentStage = job;
}

PluginExitGuard::~PluginExitGuard() {
    guardedTool = nullptr;
}

PluginStage::PluginStage(const char* stage) : previous(currentStage) {
    currentStage = stage;
}

PluginStage::~PluginStage() {
    currentStage = previous;
}

} // namespace toolsupport
