/*
 * Ties a plugin's library, its GL context, its main instance and the host's GL objects to one
 * lifetime. A context is created or borrowed first; checking, instances, targets and inputs all
 * build on it. Close takes them down while that context is current, and the destructor runs it
 * too, so an explicit Close only serves to collect the errors.
 */
#include "PluginHost.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace headless {

// A bare "plugin.so" with /work as the current folder becomes "/work/plugin.so".
PluginHost::PluginHost(const std::string& path)
    : library(PluginLibrary::Open(std::filesystem::absolute(path).lexically_normal().string())) {}

PluginHost::~PluginHost() {
    Close();
}

void PluginHost::CreateContext() {
    context.emplace(GLContext::Create());
}

void PluginHost::UseCurrentContext() {
    borrowedContextLog.emplace();
    try {
        // Where messages went before is saved ahead of the redirection, since Close puts it back.
        borrowedContextOutput = CurrentDebugOutput();
        StartDebugOutput(*borrowedContextLog);
    } catch (const std::runtime_error&) {
        // An engaged log marks a borrowed context. Emptied again, it leaves Close nothing to
        // restore.
        borrowedContextLog.reset();
        throw;
    }
}

void PluginHost::MakeCurrent() const {
    if (context)
        context->MakeCurrent();
}

DebugMessageLog& PluginHost::DebugMessages() {
    // One of the two must be engaged: before a context is chosen this would dereference an empty
    // optional.
    return context ? context->DebugMessages() : *borrowedContextLog;
}

void PluginHost::CheckEveryCall() {
    watcher.emplace(DebugMessages());
    library.Watch(&*watcher);
}

std::vector<std::string> PluginHost::TakeFindings() {
    // The session keeps what each of its calls changed; the watcher sees the same and GL errors.
    std::vector<std::string> changes = session->TakeStateChanges();
    // With a watcher, the session's changes have still been taken above and are dropped here, so
    // they are not reported twice.
    if (!watcher)
        return changes;
    const std::vector<std::string>& all = watcher->Findings();
    // Only findings past the last count are new: with 5 held and 2 reported, the last 3 are
    // returned.
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(findingsReported),
                                   all.end());
    findingsReported = all.size();
    return fresh;
}

PluginSession& PluginHost::Instantiate(const FFGLViewportStruct& viewport) {
    session.emplace(PluginSession::Instantiate(library, viewport));
    return *session;
}

void PluginHost::Restart(const FFGLViewportStruct& viewport) {
    // Made before the old instance is touched, so a refusal throws with the session unchanged.
    PluginSession fresh = PluginSession::Instantiate(library, viewport);
    session->Deinstantiate();
    *session = std::move(fresh);
}

HostFramebuffer& PluginHost::AddTarget(uint32_t width, uint32_t height, GLint internalFormat) {
    // push_back on a deque leaves references to earlier elements valid; a vector could move them.
    targets.push_back(HostFramebuffer::Create(width, height, internalFormat));
    return targets.back();
}

InputTexture& PluginHost::AddInput(const Image& picture) {
    inputs.push_back(InputTexture::Create(picture));
    return inputs.back();
}

InputTexture& PluginHost::AddInput(const Image& picture, uint32_t hardwareWidth,
                                   uint32_t hardwareHeight, Rgba8 margin) {
    inputs.push_back(InputTexture::Create(picture, hardwareWidth, hardwareHeight, margin));
    return inputs.back();
}

std::vector<std::string> PluginHost::Close() noexcept {
    // Either no context was ever chosen or Close has already run.
    if (!context && !borrowedContextLog)
        return {};
    std::vector<std::string> errors;
    try {
        MakeCurrent();
        // An instance already deinstantiated is left alone.
        if (session && session->Instance() != nullptr)
            session->Deinstantiate();
        for (HostFramebuffer& target : targets)
            target.Release();
        for (InputTexture& input : inputs)
            input.Release();
        // Taken last, so that errors raised by the releases above are included, and before the log
        // goes.
        errors = DebugMessages().TakeErrors();
    } catch (const std::exception&) {
        // Nothing more can be released without the context; the process ends soon.
    }
    session.reset();
    // The library's last calls may come after the context has gone: the host checks them no
    // more.
    if (watcher) {
        // The library holds the watcher's address, so it has to let go before the watcher is
        // destroyed.
        library.Watch(nullptr);
        watcher.reset();
    }
    if (context) {
        context->Release();
        context.reset();
    } else {
        // Output is redirected before the log is destroyed, as the driver still holds its address.
        RestoreDebugOutput(borrowedContextOutput);
        borrowedContextLog.reset();
    }
    return errors;
}

} // namespace headless
