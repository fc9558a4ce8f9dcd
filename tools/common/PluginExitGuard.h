// A plugin may end the process itself from inside plugMain (exit(0) in FF_INSTANTIATE_GL): the
// tool's job then never finishes, and the status the plugin chose would report success. While the
// guard lives, such an ending prints "<tool>: the plugin ended the process during <stage>" and
// the process ends with the plugin-failed status instead.
#pragma once

namespace toolsupport {

class PluginExitGuard {
public:
    // Made at the start of main, one at a time; tool names the program in the message, job what
    // it does with the plugin (a stage when no PluginStage is open).
    PluginExitGuard(const char* tool, const char* job);
    // The tool's own return from main ends the process as it chose.
    ~PluginExitGuard();
    PluginExitGuard(const PluginExitGuard&) = delete;
    PluginExitGuard& operator=(const PluginExitGuard&) = delete;
};

// What the tool is doing with the plugin while the scope lasts ("loading", "instantiation"), for
// the guard's message.
class PluginStage {
public:
    explicit PluginStage(const char* stage);
    ~PluginStage();
    PluginStage(const PluginStage&) = delete;
    PluginStage& operator=(const PluginStage&) = delete;

private:
    const char* previous;
};

} // namespace toolsupport
