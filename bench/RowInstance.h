// One row's plugin instance at one frame size, driven the way a host drives it: instantiated
// with the frame as its viewport, given the row's settings, then asked for frames.
#pragma once

#include "BenchRow.h"
#include "FrameSize.h"
#include "HostFramebuffer.h"
#include "InputTexture.h"
#include "PluginLibrary.h"
#include "PluginSession.h"

#include <string>
#include <vector>

namespace bench {

class RowInstance {
public:
    // Throws std::runtime_error when the plugin refuses the instance or a setting.
    static RowInstance Instantiate(const headless::PluginLibrary& library, const BenchRow& row,
                                   FrameSize size);

    RowInstance(RowInstance&& other) noexcept = default;
    RowInstance& operator=(RowInstance&& other) noexcept = default;
    RowInstance(const RowInstance&) = delete;
    RowInstance& operator=(const RowInstance&) = delete;
    // Cannot reach the plugin: call Deinstantiate.
    ~RowInstance() = default;

    // Through the session, which watches the host's GL state around the call. Throws
    // std::runtime_error when the plugin answers FF_FAIL.
    void ProcessWatchedFrame(const headless::InputTexture& input,
                             const headless::HostFramebuffer& target);
    // The host's side of a steady frame, kept out of the timed call: binds the target and sets
    // its viewport.
    static void PrepareFrame(const headless::HostFramebuffer& target) { target.Bind(); }
    // FF_PROCESS_OPENGL straight through plugMain, with nothing of the host's around it; the
    // target must be prepared. Throws std::runtime_error when the plugin answers FF_FAIL.
    void ProcessFrame(const headless::InputTexture& input, const headless::HostFramebuffer& target);
    void Deinstantiate();

    // For host calls beyond frames, such as reading the parameters.
    headless::PluginSession& Session() { return session; }
    // What the plugin's calls through the session left changed in the host's GL state.
    const std::vector<std::string>& StateChanges() const { return session.StateChanges(); }

private:
    RowInstance(const headless::PluginLibrary& library, headless::PluginSession session,
                std::string label);

    const headless::PluginLibrary* library;
    headless::PluginSession session;
    std::string label;
};

} // namespace bench
