// The host side of a check: the plugin loaded as a host loads it, a GL debug context, and every
// call into the plugin watched. A call that leaves the host's GL state changed or raises a GL
// error message becomes a failure of the check, named after the call.
#pragma once

#include "CheckResult.h"
#include "FFGLTypes.h"
#include "GLContext.h"
#include "HostFramebuffer.h"
#include "Image.h"
#include "InputTexture.h"
#include "LastCall.h"
#include "ParameterCatalogue.h"
#include "PluginHost.h"
#include "PluginLibrary.h"
#include "PluginSession.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ffglcheck {

// The check cannot go on: the plugin does not load, or refuses what every host needs of it.
class CheckAborted : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The plugin cannot be used at all, which no other check would find otherwise: the run stops.
class PluginUnusable : public CheckAborted {
public:
    using CheckAborted::CheckAborted;
};

// The plugin is not an FFGL 2 effect: the check has nothing to say about it.
class CheckNotApplicable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TestHost;

// One instance of the plugin in the context that was current when it was made.
class Instance {
public:
    Instance(TestHost& host, headless::PluginSession session, headless::GLContext& context,
             FFGLViewportStruct viewport);
    // Deinstantiates, with its context made current, if the check did not.
    ~Instance();
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Any code with this instance; what it changed or raised is reported under `what`, or under
    // the code's name.
    FFAnswer Call(uint32_t code, uint64_t input, const std::string& what = "");
    template <typename T>
    FFAnswer Call(uint32_t code, const T* structure, const std::string& what = "") {
        return Call(code, headless::InputFromPointer(structure), what);
    }

    FFResult SetValue(uint32_t index, float value, const std::string& what = "");
    FFResult SetText(uint32_t index, const char* text, const std::string& what = "");
    // The parameter's value as FF_GET_PARAMETER answers it, as a float.
    float Value(uint32_t index);
    FFResult SetTime(double seconds);
    FFResult Resize(uint32_t width, uint32_t height);
    // Binds target with its viewport as the host's framebuffer and asks for a frame with input
    // (none when null).
    FFResult Frame(const headless::InputTexture* input, const headless::HostFramebuffer& target,
                   const std::string& what = "");
    FFResult Deinstantiate();

    bool Alive() const { return session.Instance() != nullptr; }
    headless::PluginSession& Session() { return session; }
    headless::GLContext& Context() { return *context; }
    const FFGLViewportStruct& Viewport() const { return viewport; }

private:
    TestHost& host;
    headless::PluginSession session;
    headless::GLContext* context;
    FFGLViewportStruct viewport;
    uint64_t frames = 0;
};

class TestHost {
public:
    // Loads the plugin and makes the primary context. Throws CheckAborted when the plugin does
    // not load or answer FF_INITIALISE_V2, CheckNotApplicable when it is not an effect.
    TestHost(const std::string& pluginPath, CheckReport& report);
    // Releases what the host made; the library then deinitialises and unloads the plugin.
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    const headless::PluginLibrary& Library() const { return host.Library(); }
    headless::GLContext& Context() { return host.Context(); }
    CheckReport& Report() { return report; }

    // A call without an instance, watched like an instance's.
    FFAnswer Global(uint32_t code, uint64_t input = 0, const std::string& what = "");
    template <typename T>
    FFAnswer Global(uint32_t code, const T* structure, const std::string& what = "") {
        return Global(code, headless::InputFromPointer(structure), what);
    }

    // FF_INSTANTIATE_GL in context in (current; the primary one when null); null, and a
    // failure, when the plugin refuses.
    std::unique_ptr<Instance> Instantiate(const FFGLViewportStruct& viewport,
                                          headless::GLContext* in = nullptr);
    std::unique_ptr<Instance> Instantiate(uint32_t width, uint32_t height,
                                          headless::GLContext* in = nullptr) {
        return Instantiate(FFGLViewportStruct{0, 0, width, height}, in);
    }
    // An instance the check made with its own FF_INSTANTIATE_GL call in the current context.
    std::unique_ptr<Instance> Adopt(void* instance, const FFGLViewportStruct& viewport,
                                    headless::GLContext* in = nullptr);
    // As Instantiate, but a refusal ends the check.
    std::unique_ptr<Instance> RequireInstance(const FFGLViewportStruct& viewport,
                                              headless::GLContext* in = nullptr);
    std::unique_ptr<Instance> RequireInstance(uint32_t width, uint32_t height,
                                              headless::GLContext* in = nullptr) {
        return RequireInstance(FFGLViewportStruct{0, 0, width, height}, in);
    }

    // The parameters as a host sees them, read once through an instance.
    const toolsupport::ParameterCatalogue& Parameters();

    // Made in the primary context, released when the host closes.
    headless::HostFramebuffer& Target(uint32_t width, uint32_t height,
                                      GLint internalFormat = GL_RGBA32F);
    headless::InputTexture& Input(const headless::Image& picture);
    headless::InputTexture& Input(const headless::Image& picture, uint32_t hardwareWidth,
                                  uint32_t hardwareHeight, headless::Rgba8 margin);
    // The generated test picture (colour gradients, alpha) at that size.
    headless::InputTexture& PatternInput(uint32_t width, uint32_t height);

    // Reads the viewport of target (a float framebuffer) and fails the check, naming what, when
    // the picture is not a valid premultiplied one.
    bool AuditFrame(const headless::HostFramebuffer& target, const std::string& what);

    // Moves the error messages the context collected into the report, named after what.
    void CollectGLErrors(headless::GLContext& glContext, const std::string& what);

private:
    CheckReport& report;
    // Before the host's library, which calls the plugin as it closes.
    LastCallWatcher lastCall;
    // The plugin, the primary context and the targets and inputs made in it.
    headless::PluginHost host;
    std::optional<toolsupport::ParameterCatalogue> parameters;
};

// "FF_SET_PARAMETER" for code 8 and so on, or the text given.
std::string CallName(uint32_t code, const std::string& what);

} // namespace ffglcheck
