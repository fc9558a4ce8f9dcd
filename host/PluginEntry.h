// The two functions a host finds in the library.
#pragma once

#include "FFGLTypes.h"

#if defined(_WIN32)
#define FFGL_EXPORT extern "C" __declspec(dllexport)
#else
#define FFGL_EXPORT extern "C" __attribute__((visibility("default")))
#endif

FFGL_EXPORT FFAnswer plugMain(uint32_t functionCode, uint64_t input, void* instance);
FFGL_EXPORT void SetLogCallback(FFLogCallback callback);
