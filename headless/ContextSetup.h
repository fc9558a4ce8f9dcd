// What every headless GL context does once it is current, whichever window system made it.
#pragma once

#include "DebugMessageLog.h"

#include <GL/glew.h>

namespace headless {

// Loads the GL functions through GLEW into the current context. Throws std::runtime_error with
// GLEW's reason.
void LoadGLFunctionsOrThrow();

// Turns on synchronous debug output of the current context, every severity included, and keeps
// each message in log, which must outlive the context. Throws std::runtime_error when the
// context has no debug output.
void StartDebugOutput(DebugMessageLog& log);

// Where the current context's debug output goes: its callback and what the callback is given.
struct DebugOutputTarget {
    GLDEBUGPROC callback = nullptr;
    const void* userParameter = nullptr;
};
DebugOutputTarget CurrentDebugOutput();
// Sends the current context's debug output to target again.
void RestoreDebugOutput(const DebugOutputTarget& target);

} // namespace headless
