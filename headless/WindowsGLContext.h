// A hidden window's OpenGL 4.1 core debug context made through wglCreateContextAttribsARB, as a
// Windows host makes its own. Debug output is on and synchronous, so a message arrives inside the
// call that caused it; every message is kept in the context's DebugMessageLog.
#pragma once

#include "DebugMessageLog.h"

#include <memory>

namespace headless {

class WindowsGLContext {
public:
    // Creates the window and the context, makes it current and loads the GL functions through
    // GLEW. Throws std::runtime_error naming the step that failed.
    static WindowsGLContext Create();

    WindowsGLContext(WindowsGLContext&& other) noexcept;
    WindowsGLContext& operator=(WindowsGLContext&& other) noexcept;
    WindowsGLContext(const WindowsGLContext&) = delete;
    WindowsGLContext& operator=(const WindowsGLContext&) = delete;
    // Frees memory only; Release destroys the context and the window.
    ~WindowsGLContext() = default;

    // Throws std::runtime_error when WGL refuses.
    void MakeCurrent() const;
    bool IsCurrent() const;
    // Destroys the context, first releasing it if it is current, then the window.
    void Release();

    DebugMessageLog& DebugMessages() { return *debugLog; }
    const DebugMessageLog& DebugMessages() const { return *debugLog; }

private:
    WindowsGLContext() = default;

    // HWND, HDC and HGLRC, kept opaque so that this header does not bring in windows.h.
    void* window = nullptr;
    void* deviceContext = nullptr;
    void* context = nullptr;
    // On the heap: the driver holds its address across moves of the context.
    std::unique_ptr<DebugMessageLog> debugLog;
};

} // namespace headless
