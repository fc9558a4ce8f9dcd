/*
 * Runs a loader function through a one-shot latch and turns glewInit's answer, checked against the
 * current context, into a yes or no.
 */
#include "GLLoader.h"

#include "GLContextIdentity.h"

#include <GL/glew.h>

bool GLLoaderState::EnsureLoaded(LoadFunction load) {
    if (!attempted) {
        // Set before the call, so a load that throws still uses up the attempt.
        attempted = true;
        ready = load();
    }
    return ready;
}

bool AcceptGLLoaderResult(unsigned int glewResult, bool contextCurrent, bool coreEntryLoaded) {
    if (glewResult == GLEW_OK)
        return true;
    return glewResult == GLEW_ERROR_NO_GLX_DISPLAY && contextCurrent && coreEntryLoaded;
}

bool LoadGLFunctions() {
    const GLenum result = glewInit();
    return AcceptGLLoaderResult(result, CurrentGLContext() != 0, glCreateShader != nullptr);
}
