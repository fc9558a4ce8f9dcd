// Identity of the GL context current on the calling thread. Shared programs and pooled targets
// are keyed by it, so it only has to be equal within one context and differ between contexts.
#pragma once

#include <cstdint>

using GLContextId = uintptr_t;

// 0 when no context is current.
GLContextId CurrentGLContext();
