// A windowless OpenGL 4.1 core debug context: EGL on Mesa's surfaceless platform, no config and no
// surface. Debug output is on and synchronous, so a message arrives inside the call that caused it;
// every message is kept in the context's DebugMessageLog. Several contexts may live at once, each
// with its own objects and log; the one made current last is the one GL calls reach.
//
// Ownership: a move hands the context over and leaves the source empty. A context must be
// released before it is destroyed or assigned to; otherwise the leak is reported
// (ReportDroppedHandles) rather than passed on to a temporary.
#pragma once

#include "DebugMessageLog.h"

#include <EGL/egl.h>

#include <memory>

namespace headless {

class GLContext {
public:
    // Creates the context, makes it current and loads the GL functions through GLEW. Throws
    // std::runtime_error naming the step that failed.
    static GLContext Create();

    GLContext(GLContext&& other) noexcept;
    // Meant for an empty context: see the ownership rule above.
    GLContext& operator=(GLContext&& other) noexcept;
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;
    // Frees memory only; Release destroys the context.
    ~GLContext();

    // Throws std::runtime_error when EGL refuses.
    void MakeCurrent() const;
    // Leaves no context current on this thread.
    void ReleaseCurrent() const;
    bool IsCurrent() const;
    // Destroys the context, first releasing it if it is current.
    void Release();

    DebugMessageLog& DebugMessages() { return *debugLog; }
    const DebugMessageLog& DebugMessages() const { return *debugLog; }

private:
    GLContext(EGLDisplay display, EGLContext context);

    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    // On the heap: the driver holds its address across moves of the context.
    std::unique_ptr<DebugMessageLog> debugLog;
};

} // namespace headless
