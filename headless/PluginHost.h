// A plugin hosted with one owner of everything that takes: its library, the GL context its
// instances draw in, the main instance, the host's own GL objects and the context's debug
// messages. Closing takes the one order a host may take: the instance and the GL objects go while
// the context is current, then a context of the host's own, then the library (FF_DEINITIALISE,
// unload).
//
// Not movable: sessions and watchers hold the library's address.
#pragma once

#include "ContextSetup.h"
#include "DebugMessageLog.h"
#include "FFGLTypes.h"
#include "GLContext.h"
#include "HostFramebuffer.h"
#include "Image.h"
#include "InputTexture.h"
#include "PluginLibrary.h"
#include "PluginSession.h"
#include "StateCheckingWatcher.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace headless {

class PluginHost {
public:
    // Loads the module; a bare file name means that file, not a search of the library path.
    // Throws std::runtime_error with the loader's reason.
    explicit PluginHost(const std::string& path);
    // Closes, as Close does.
    ~PluginHost();
    PluginHost(const PluginHost&) = delete;
    PluginHost& operator=(const PluginHost&) = delete;

    const std::string& Path() const { return library.Path(); }
    PluginLibrary& Library() { return library; }
    const PluginLibrary& Library() const { return library; }

    // The instances draw in a headless context of the host's own, made current now. Throws
    // std::runtime_error naming the step that failed.
    void CreateContext();
    // Or in the context current on this thread (a window's), which the caller keeps current
    // from here on; its debug output goes to the host's log until Close, and then where it went
    // before. Throws std::runtime_error when the context has no debug output.
    void UseCurrentContext();
    // The host's own context; only after CreateContext.
    GLContext& Context() { return *context; }
    // Nothing for a context that is not the host's own: its owner keeps it current.
    void MakeCurrent() const;
    DebugMessageLog& DebugMessages();

    // Every later call into the plugin is checked for the GL state it leaves and the GL errors
    // it raises; once the context is chosen.
    void CheckEveryCall();
    // What the checked calls left wrong since the last time, "code N: <state difference>" or
    // "code N: GL error: ...", and what the main instance's calls changed.
    std::vector<std::string> TakeFindings();

    // The main instance: FF_INSTANTIATE_GL with viewport in the host's context. Throws
    // std::runtime_error when the plugin refuses.
    PluginSession& Instantiate(const FFGLViewportStruct& viewport);
    PluginSession& Session() { return *session; }
    // A new main instance with viewport, made while the old one lives (so that it can share its
    // programs) and then in its place: it has seen no frame and holds the defaults. Throws
    // std::runtime_error when the plugin refuses; the old instance stays.
    void Restart(const FFGLViewportStruct& viewport);

    // GL objects of the host, made in its context and released by Close. The references stay
    // valid; an object may be released and made again in its place.
    HostFramebuffer& AddTarget(uint32_t width, uint32_t height, GLint internalFormat = GL_RGBA8);
    InputTexture& AddInput(const Image& picture);
    InputTexture& AddInput(const Image& picture, uint32_t hardwareWidth, uint32_t hardwareHeight,
                           Rgba8 margin);

    // Deinstantiates the main instance and releases the host's GL objects with the context
    // current, then releases a context of the host's own; the library closes with the host.
    // Returns the GL errors that closing raised, described as DebugMessageLog::TakeErrors does.
    // Once closed, nothing happens.
    std::vector<std::string> Close() noexcept;

private:
    // Before the library, which calls the plugin as it closes.
    std::optional<StateCheckingWatcher> watcher;
    PluginLibrary library;
    std::optional<GLContext> context;
    // The debug messages of a context that is not the host's own; the driver holds its address.
    std::optional<DebugMessageLog> borrowedContextLog;
    DebugOutputTarget borrowedContextOutput;
    std::optional<PluginSession> session;
    std::deque<HostFramebuffer> targets;
    std::deque<InputTexture> inputs;
    size_t findingsReported = 0;
};

} // namespace headless
