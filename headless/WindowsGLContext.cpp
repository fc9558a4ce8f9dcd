/*
 * Builds an OpenGL context on a hidden window in a fixed order: window, device context, pixel
 * format, context, then GL functions and debug output. Each step needs the one before it. The
 * helpers report failure by throwing, and Create then releases whatever exists so far. The handles
 * and the message log travel together when the object is moved.
 */
#include "WindowsGLContext.h"

#include "ContextSetup.h"
#include "WindowsErrorText.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <GL/glew.h>
#include <GL/wglew.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace headless {
namespace {

constexpr const wchar_t* WindowClassName = L"KorvoHeadlessGLWindow";

// The reason is read from GetLastError when this runs, not when the step failed.
[[noreturn]] void FailWindows(const std::string& step) {
    throw std::runtime_error("WGL: " + step + " failed: " + LastWindowsErrorText());
}

void RegisterWindowClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // A device context of its own: the pixel format stays with the window.
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = WindowClassName;
    // The class is not unregistered here, so a second context in the same process finds it already
    // there, which is fine.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        FailWindows("RegisterClassEx");
}

// Never shown: the host renders into framebuffer objects, the window only carries the pixel
// format that a context needs.
HWND CreateHiddenWindow() {
    RegisterWindowClass();
    HWND window = CreateWindowExW(0, WindowClassName, L"Korvo headless GL", WS_OVERLAPPEDWINDOW, 0,
                                  0, 64, 64, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        FailWindows("CreateWindowEx");
    return window;
}

// Must run before a context is created on this device context. Windows lets a window's pixel
// format be set only once.
void SetRgbaPixelFormat(HDC deviceContext) {
    PIXELFORMATDESCRIPTOR wanted{};
    wanted.nSize = sizeof wanted;
    wanted.nVersion = 1;
    wanted.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    wanted.iPixelType = PFD_TYPE_RGBA;
    wanted.cColorBits = 32;
    wanted.cAlphaBits = 8;
    wanted.cDepthBits = 24;
    wanted.cStencilBits = 8;
    wanted.iLayerType = PFD_MAIN_PLANE;
    // Answers the closest format the system has, not necessarily the one wanted, so its real
    // description is fetched for SetPixelFormat.
    const int format = ChoosePixelFormat(deviceContext, &wanted);
    if (format == 0)
        FailWindows("ChoosePixelFormat");
    PIXELFORMATDESCRIPTOR chosen{};
    DescribePixelFormat(deviceContext, format, sizeof chosen, &chosen);
    if (!SetPixelFormat(deviceContext, format, &chosen))
        FailWindows("SetPixelFormat");
}

// wglCreateContextAttribsARB is an extension: its address comes from a legacy context that is
// current, and is thrown away with it.
PFNWGLCREATECONTEXTATTRIBSARBPROC FindCreateContextAttribs(HDC deviceContext) {
    HGLRC legacy = wglCreateContext(deviceContext);
    if (legacy == nullptr)
        FailWindows("wglCreateContext (legacy context)");
    if (!wglMakeCurrent(deviceContext, legacy)) {
        wglDeleteContext(legacy);
        FailWindows("wglMakeCurrent (legacy context)");
    }
    const auto createContextAttribs = reinterpret_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC>(
        reinterpret_cast<void*>(wglGetProcAddress("wglCreateContextAttribsARB")));
    // The legacy context is released before it is deleted, leaving the thread without a current
    // context until Create makes the new one current.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(legacy);
    if (createContextAttribs == nullptr)
        throw std::runtime_error("WGL: the driver lacks WGL_ARB_create_context");
    return createContextAttribs;
}

// The attributes are name and value pairs ended by a 0. The null argument means that no objects
// are shared with another context.
HGLRC CreateCoreDebugContext(HDC deviceContext) {
    const PFNWGLCREATECONTEXTATTRIBSARBPROC createContextAttribs =
        FindCreateContextAttribs(deviceContext);
    // clang-format off
    const int attributes[] = {
        WGL_CONTEXT_MAJOR_VERSION_ARB, 4,
        WGL_CONTEXT_MINOR_VERSION_ARB, 1,
        WGL_CONTEXT_PROFILE_MASK_ARB, WGL_CONTEXT_CORE_PROFILE_BIT_ARB,
        WGL_CONTEXT_FLAGS_ARB, WGL_CONTEXT_DEBUG_BIT_ARB,
        0};
    // clang-format on
    HGLRC context = createContextAttribs(deviceContext, nullptr, attributes);
    if (context == nullptr)
        FailWindows("wglCreateContextAttribsARB(OpenGL 4.1 core, debug)");
    return context;
}

} // namespace

WindowsGLContext WindowsGLContext::Create() {
    WindowsGLContext created;
    created.debugLog = std::make_unique<DebugMessageLog>();
    try {
        HWND window = CreateHiddenWindow();
        // Each handle is stored as soon as it exists, so that Release in the catch block can find
        // it.
        created.window = window;
        HDC deviceContext = GetDC(window);
        if (deviceContext == nullptr)
            FailWindows("GetDC");
        created.deviceContext = deviceContext;
        SetRgbaPixelFormat(deviceContext);
        created.context = CreateCoreDebugContext(deviceContext);
        created.MakeCurrent();
        // Loading the functions needs a current context, and StartDebugOutput comes after it
        // because it needs the loaded functions.
        LoadGLFunctionsOrThrow();
        StartDebugOutput(*created.debugLog);
    } catch (...) {
        // The destructor does not destroy the window or context, so this has to happen before the
        // exception goes on.
        created.Release();
        throw;
    }
    return created;
}

// The source keeps null handles, so Release on it does nothing. Its log is gone too, so
// DebugMessages must not be called on it.
WindowsGLContext::WindowsGLContext(WindowsGLContext&& other) noexcept
    : window(std::exchange(other.window, nullptr)),
      deviceContext(std::exchange(other.deviceContext, nullptr)),
      context(std::exchange(other.context, nullptr)), debugLog(std::move(other.debugLog)) {}

// Swaps rather than destroys: the context held here before now belongs to other and still has to
// be released there.
WindowsGLContext& WindowsGLContext::operator=(WindowsGLContext&& other) noexcept {
    std::swap(window, other.window);
    std::swap(deviceContext, other.deviceContext);
    std::swap(context, other.context);
    std::swap(debugLog, other.debugLog);
    return *this;
}

// A context is current per thread, so this affects only the calling thread.
void WindowsGLContext::MakeCurrent() const {
    if (!wglMakeCurrent(static_cast<HDC>(deviceContext), static_cast<HGLRC>(context)))
        FailWindows("wglMakeCurrent");
}

bool WindowsGLContext::IsCurrent() const {
    // Without the null check, a released object would count as current whenever the thread has no
    // context, since both sides would be null.
    return context != nullptr && wglGetCurrentContext() == static_cast<HGLRC>(context);
}

// Undoes creation in reverse order. Each handle is tested and then cleared, so a half-built object
// and a second call both work. Call it on the thread that created the window, as DestroyWindow
// requires.
void WindowsGLContext::Release() {
    if (context != nullptr) {
        if (IsCurrent())
            wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(static_cast<HGLRC>(context));
        context = nullptr;
    }
    if (deviceContext != nullptr) {
        ReleaseDC(static_cast<HWND>(window), static_cast<HDC>(deviceContext));
        deviceContext = nullptr;
    }
    if (window != nullptr) {
        DestroyWindow(static_cast<HWND>(window));
        window = nullptr;
    }
}

} // namespace headless
