// What every headless GL context does once it is current, whichever window system made it.
#pragma once

#include "DebugMessageLog.h"

namespace headless {

// Loads the GL functions through GLEW into the current context. Throws std::runtime_error with
// GLEW's reason.
void LoadGLFunctionsOrThrow();

// Turns on synchronous debug output of the current context, every severity included, and keeps
// each message in log, which must outlive the context. Throws std::runtime_error when the
// context has no debug output.
void StartDebugOutput(DebugMessageLog& log);

} // namespace headless
