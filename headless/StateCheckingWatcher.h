// Checks what every call into a plugin leaves behind in the host's context: the GL state a host
// relies on keeping (GLStateSnapshot) and GL error messages raised inside the call. Installed
// with PluginLibrary::Watch while the host's context is current.
#pragma once

#include "DebugMessageLog.h"
#include "GLStateSnapshot.h"
#include "PluginLibrary.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace headless {

class StateCheckingWatcher : public CallWatcher {
public:
    // log is the current context's; it must outlive the watcher.
    explicit StateCheckingWatcher(const DebugMessageLog& log) : log(&log) {}

    void Before(uint32_t code) override;
    void After(uint32_t code) override;

    size_t CallsChecked() const { return callsChecked; }
    // In call order, one line each: "code N: <state difference>" or "code N: GL error: ...".
    const std::vector<std::string>& Findings() const { return findings; }

private:
    const DebugMessageLog* log;
    GLStateSnapshot before;
    size_t messagesBefore = 0;
    size_t callsChecked = 0;
    std::vector<std::string> findings;
};

} // namespace headless
