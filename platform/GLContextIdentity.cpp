#include "GLContextIdentity.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(__APPLE__)
#include <OpenGL/OpenGL.h>
#else
#include <EGL/egl.h>
#include <GL/glx.h>
// Not every build links libEGL (the released plugin needs only the host's libGL): a host that
// makes its contexts through EGL has it loaded, and otherwise no EGL context can be current.
#pragma weak eglGetCurrentContext
#endif

GLContextId CurrentGLContext() {
#if defined(_WIN32)
    return reinterpret_cast<GLContextId>(wglGetCurrentContext());
#elif defined(__APPLE__)
    return reinterpret_cast<GLContextId>(CGLGetCurrentContext());
#else
    // Linux hosts make their contexts through EGL or GLX; at most one of them is current.
    if (EGLContext egl = eglGetCurrentContext != nullptr ? eglGetCurrentContext() : EGL_NO_CONTEXT;
        egl != EGL_NO_CONTEXT)
        return reinterpret_cast<GLContextId>(egl);
    return reinterpret_cast<GLContextId>(glXGetCurrentContext());
#endif
}
