// One plugin instance driven the way a host drives it: instantiate with a viewport, set
// parameters, process frames into the host's framebuffer, deinstantiate. Every call that reaches
// the instance is bracketed by GL state snapshots, and whatever the plugin left changed is kept.
//
// Ownership: a move hands the instance over and leaves the source empty. A session must be
// deinstantiated before it is destroyed or assigned to; otherwise the instance can never be
// freed, and the leak is reported (ReportDroppedHandles) rather than passed on.
#pragma once

#include "CallEncoding.h"
#include "FFGLTypes.h"
#include "HostFramebuffer.h"
#include "InputTexture.h"
#include "PluginLibrary.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace headless {

class PluginSession {
public:
    // FF_INSTANTIATE_GL with the current context. Throws std::runtime_error when the plugin
    // refuses. The library must outlive the session.
    static PluginSession Instantiate(const PluginLibrary& library,
                                     const FFGLViewportStruct& viewport);

    // A session for an instance the caller made with its own FF_INSTANTIATE_GL call.
    static PluginSession Adopt(const PluginLibrary& library, void* instance);

    PluginSession(PluginSession&& other) noexcept;
    // Meant for an empty session: see the ownership rule above.
    PluginSession& operator=(PluginSession&& other) noexcept;
    PluginSession(const PluginSession&) = delete;
    PluginSession& operator=(const PluginSession&) = delete;
    // Cannot reach the plugin (its context may not be current): call Deinstantiate.
    ~PluginSession();

    // Any function code, sent with this instance. FF_DEINSTANTIATE_GL ends the session's hold
    // on the instance, as Deinstantiate does.
    FFAnswer Call(uint32_t code, uint64_t input = 0);
    template <typename T> FFAnswer Call(uint32_t code, const T* structure) {
        return Call(code, InputFromPointer(structure));
    }

    FFResult SetParameter(uint32_t index, float value);
    FFResult SetParameterText(uint32_t index, const std::string& text);
    // Binds target with its viewport as the host's framebuffer, then FF_PROCESS_OPENGL.
    FFResult ProcessFrame(const std::vector<const InputTexture*>& inputs,
                          const HostFramebuffer& target);
    // FF_DEINSTANTIATE_GL; the instance is gone afterwards whatever the answer.
    FFResult Deinstantiate();

    void* Instance() const { return instance; }
    const PluginLibrary& Library() const { return *library; }
    // One line per state difference a call left, "code N: <difference>".
    const std::vector<std::string>& StateChanges() const { return stateChanges; }
    // The same, handed over and forgotten, for a caller that judges call by call.
    std::vector<std::string> TakeStateChanges() { return std::exchange(stateChanges, {}); }

private:
    PluginSession(const PluginLibrary& library, void* instance);

    const PluginLibrary* library = nullptr;
    void* instance = nullptr;
    std::vector<std::string> stateChanges;
};

} // namespace headless
