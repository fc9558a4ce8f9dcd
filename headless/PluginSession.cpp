/*
 * Runs one plugin instance as a host would and records which GL state each call altered. Every
 * request goes through Call, which takes a snapshot before and after the plugin runs and appends
 * the differences to stateChanges. Instantiate does the same by hand, as no session exists yet.
 * The session must be ended with Deinstantiate; destroying it or assigning over it merely reports
 * an instance still held.
 */
#include "PluginSession.h"

#include "DroppedHandles.h"
#include "GLStateSnapshot.h"

#include <stdexcept>
#include <utility>

namespace headless {
namespace {

// Captures the host's state on construction; Finish adds what the call changed to a list.
class StateWatch {
public:
    // Must be constructed right before the plugin call, since whatever changes between here and
    // Finish is put down to that call.
    StateWatch() : before(GLStateSnapshot::Capture()) {}

    void Finish(uint32_t code, std::vector<std::string>& changes) const {
        for (const std::string& difference :
             DescribeDifferences(before, GLStateSnapshot::Capture()))
            changes.push_back("code " + std::to_string(code) + ": " + difference);
    }

private:
    GLStateSnapshot before;
};

} // namespace

// Keeps a pointer to the library, which must therefore outlive the session and not be moved from
// while it is in use.
PluginSession::PluginSession(const PluginLibrary& library, void* instance)
    : library(&library), instance(instance) {}

PluginSession PluginSession::Instantiate(const PluginLibrary& library,
                                         const FFGLViewportStruct& viewport) {
    std::vector<std::string> changes;
    const StateWatch watch;
    void* instance = library.Instantiate(viewport);
    watch.Finish(FF_INSTANTIATE_GL, changes);
    // With no session to hold them, the state changes of a refused call go into the exception
    // text.
    if (instance == nullptr) {
        std::string reason = library.Path() + " refused FF_INSTANTIATE_GL";
        for (const std::string& change : changes)
            reason += "; " + change;
        throw std::runtime_error(reason);
    }
    PluginSession session(library, instance);
    session.stateChanges = std::move(changes);
    return session;
}

PluginSession PluginSession::Adopt(const PluginLibrary& library, void* instance) {
    return PluginSession(library, instance);
}

PluginSession::PluginSession(PluginSession&& other) noexcept
    : library(std::exchange(other.library, nullptr)),
      instance(std::exchange(other.instance, nullptr)),
      stateChanges(std::move(other.stateChanges)) {}

PluginSession::~PluginSession() {
    ReportDroppedHandles("PluginSession",
                         {{"plugin instance", reinterpret_cast<uintptr_t>(instance)}});
}

PluginSession& PluginSession::operator=(PluginSession&& other) noexcept {
    // Without this test, a self-assignment would report an instance that is not being dropped.
    if (this == &other)
        return *this;
    ReportDroppedHandles("PluginSession",
                         {{"plugin instance", reinterpret_cast<uintptr_t>(instance)}});
    library = std::exchange(other.library, nullptr);
    instance = std::exchange(other.instance, nullptr);
    stateChanges = std::exchange(other.stateChanges, {});
    return *this;
}

FFAnswer PluginSession::Call(uint32_t code, uint64_t input) {
    const StateWatch watch;
    const FFAnswer answer = library->Call(code, input, instance);
    watch.Finish(code, stateChanges);
    // Cleared whatever the plugin answered, so the destructor has no instance left to report.
    if (code == FF_DEINSTANTIATE_GL)
        instance = nullptr;
    return answer;
}

FFResult PluginSession::SetParameter(uint32_t index, float value) {
    ParamValueStruct request{};
    request.index = index;
    request.value.floatValue = value;
    return static_cast<FFResult>(Call(FF_SET_PARAMETER, &request));
}

FFResult PluginSession::SetParameterText(uint32_t index, const std::string& text) {
    ParamValueStruct request{};
    request.index = index;
    request.value.text = text.c_str();
    return static_cast<FFResult>(Call(FF_SET_PARAMETER, &request));
}

FFResult PluginSession::ProcessFrame(const std::vector<const InputTexture*>& inputs,
                                     const HostFramebuffer& target) {
    std::vector<FFGLTextureStruct> descriptions;
    descriptions.reserve(inputs.size());
    for (const InputTexture* input : inputs)
        descriptions.push_back(input->Description());
    // Pointers are taken in a second loop, once descriptions has its final size; growth of that
    // vector would leave earlier ones dangling. Both vectors live until the call returns.
    std::vector<FFGLTextureStruct*> pointers;
    for (FFGLTextureStruct& description : descriptions)
        pointers.push_back(&description);
    ProcessOpenGLStruct request{};
    request.numInputTextures = static_cast<uint32_t>(pointers.size());
    request.inputTextures = pointers.empty() ? nullptr : pointers.data();
    request.hostFBO = target.Name();

    // Bound before Call takes its first snapshot, so the host's own binding is not recorded as a
    // change made by the plugin.
    target.Bind();
    return static_cast<FFResult>(Call(FF_PROCESS_OPENGL, &request));
}

FFResult PluginSession::Deinstantiate() {
    return static_cast<FFResult>(Call(FF_DEINSTANTIATE_GL));
}

} // namespace headless
