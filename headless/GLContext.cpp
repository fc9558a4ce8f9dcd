/*
 * Makes an OpenGL 4.1 core debug context without a window or surface, through EGL's surfaceless
 * platform. Create opens the display, makes the context, makes it current, loads the GL functions
 * and then starts debug output, each step relying on the one before. Failures on the way throw
 * std::runtime_error. The object can be moved but does not destroy its context by itself: the
 * owner calls Release.
 */
#include "GLContext.h"

#include "ContextSetup.h"
#include "DroppedHandles.h"

#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace headless {
namespace {

// eglGetError reports on the latest EGL call of this thread, so call this directly after the one
// that failed. A failed allocation, for example, reads "0x3003".
[[noreturn]] void FailEgl(const std::string& step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
    throw std::runtime_error("EGL: " + step + " failed (error " + code + ")");
}

// Matches whole names in a space-separated list. Searching for "EGL_KHR_image" in
// "EGL_KHR_image_base" finds the text, but the next character is "_", so the search goes on. A
// null list has no extensions.
bool HasExtension(const char* extensions, const char* name) {
    if (extensions == nullptr)
        return false;
    const size_t length = std::strlen(name);
    for (const char* found = std::strstr(extensions, name); found != nullptr;
         found = std::strstr(found + length, name)) {
        // The start of the list is tested first, so found[-1] is never read before it.
        const bool starts = found == extensions || found[-1] == ' ';
        const bool ends = found[length] == ' ' || found[length] == '\0';
        if (starts && ends)
            return true;
    }
    return false;
}

void RequireExtension(const char* extensions, const char* name) {
    if (!HasExtension(extensions, name))
        throw std::runtime_error(std::string("EGL: the driver lacks ") + name);
}

EGLDisplay OpenSurfacelessDisplay() {
    // Without a display, this asks for the client extensions, which must be known before a
    // platform display can be requested.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    RequireExtension(clientExtensions, "EGL_EXT_platform_base");
    RequireExtension(clientExtensions, "EGL_MESA_platform_surfaceless");
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        throw std::runtime_error("EGL: eglGetPlatformDisplayEXT is missing");
    EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY)
        FailEgl("eglGetPlatformDisplayEXT(surfaceless)");
    EGLint major = 0;
    EGLint minor = 0;
    if (!eglInitialize(display, &major, &minor))
        FailEgl("eglInitialize");
    return display;
}

EGLContext CreateCoreDebugContext(EGLDisplay display) {
    const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
    // These allow, in turn, the version and profile attributes, a context without a config, and
    // making it current without surfaces.
    RequireExtension(extensions, "EGL_KHR_create_context");
    RequireExtension(extensions, "EGL_KHR_no_config_context");
    RequireExtension(extensions, "EGL_KHR_surfaceless_context");
    // The bound API is per thread and starts as OpenGL ES, so it must be set before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API))
        FailEgl("eglBindAPI(EGL_OPENGL_API)");
    // clang-format off
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION_KHR, 4,
        EGL_CONTEXT_MINOR_VERSION_KHR, 1,
        EGL_CONTEXT_OPENGL_PROFILE_MASK_KHR, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT_KHR,
        EGL_CONTEXT_FLAGS_KHR, EGL_CONTEXT_OPENGL_DEBUG_BIT_KHR,
        EGL_NONE};
    // clang-format on
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT)
        FailEgl("eglCreateContext(OpenGL 4.1 core, debug)");
    return context;
}

} // namespace

// The log lives on the heap because the driver keeps its address: moving the GLContext leaves that
// address unchanged.
GLContext::GLContext(EGLDisplay display, EGLContext context)
    : display(display), context(context), debugLog(std::make_unique<DebugMessageLog>()) {}

GLContext GLContext::Create() {
    EGLDisplay display = OpenSurfacelessDisplay();
    GLContext created(display, CreateCoreDebugContext(display));
    try {
        created.MakeCurrent();
        LoadGLFunctionsOrThrow();
        StartDebugOutput(*created.debugLog);
    } catch (...) {
        // The destructor would not destroy the context, so a failed setup has to do it here before
        // passing the exception on.
        created.Release();
        throw;
    }
    return created;
}

GLContext::GLContext(GLContext&& other) noexcept
    : display(std::exchange(other.display, EGL_NO_DISPLAY)),
      context(std::exchange(other.context, EGL_NO_CONTEXT)), debugLog(std::move(other.debugLog)) {}

GLContext::~GLContext() {
    ReportDroppedHandles("GLContext", {{"EGL context", reinterpret_cast<uintptr_t>(context)}});
}

GLContext& GLContext::operator=(GLContext&& other) noexcept {
    if (this == &other)
        return *this;
    // The context held so far is reported, not destroyed; call Release before assigning over it.
    ReportDroppedHandles("GLContext", {{"EGL context", reinterpret_cast<uintptr_t>(context)}});
    display = std::exchange(other.display, EGL_NO_DISPLAY);
    context = std::exchange(other.context, EGL_NO_CONTEXT);
    debugLog = std::move(other.debugLog);
    return *this;
}

void GLContext::MakeCurrent() const {
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
        FailEgl("eglMakeCurrent");
}

void GLContext::ReleaseCurrent() const {
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

bool GLContext::IsCurrent() const {
    // EGL tracks the current context per thread, so the answer holds for the calling thread.
    return context != EGL_NO_CONTEXT && eglGetCurrentContext() == context;
}

void GLContext::Release() {
    if (context == EGL_NO_CONTEXT)
        return;
    // EGL puts off destroying a context while it is current, so it is detached first.
    if (IsCurrent())
        ReleaseCurrent();
    eglDestroyContext(display, context);
    // Clearing the handle makes a second Release do nothing and leaves the destructor no context
    // to report.
    context = EGL_NO_CONTEXT;
    // The display stays initialised: EGL hands every caller the same surfaceless display, and
    // eglTerminate would pull it from under other contexts of the process.
    display = EGL_NO_DISPLAY;
}

} // namespace headless
