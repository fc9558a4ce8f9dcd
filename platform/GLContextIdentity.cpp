#include "GLContextIdentity.h"

#if defined(_WIN32)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif defined(__APPLE__)
#include <OpenGL/OpenGL.h>
#else
#include <EGL/egl.h>
#include <GL/glx.h>
#endif

GLContextId CurrentGLContext() {
#if defined(_WIN32)
    return reinterpret_cast<GLContextId>(wglGetCurrentContext());
#elif defined(__APPLE__)
    return reinterpret_cast<GLContextId>(CGLGetCurrentContext());
#else
    // Linux hosts make their contexts through EGL or GLX; at most one of them is current.
    if (EGLContext egl = eglGetCurrentContext(); egl != EGL_NO_CONTEXT)
        return reinterpret_cast<GLContextId>(egl);
    return reinterpret_cast<GLContextId>(glXGetCurrentContext());
#endif
}
