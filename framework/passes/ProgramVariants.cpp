#include "passes/ProgramVariants.h"

#include "Environment.h"

#include <GL/glew.h>

namespace fx {
namespace {

// Off unless asked for: every new variant costs the driver memory it does not give back when the
// variant is deleted (llvmpipe: megabytes a build), which a long session of changing settings
// would pile up.
const VariantMode modeAtLoad = [] {
    const std::string value = EnvironmentText("FX_PROGRAM_VARIANTS");
    if (value == "on")
        return VariantMode::On;
    if (value == "log")
        return VariantMode::Logged;
    return VariantMode::Off;
}();

} // namespace

VariantMode ProgramVariantMode() {
    return modeAtLoad;
}

bool DriverCompilesInParallel() {
    return GLEW_KHR_parallel_shader_compile || GLEW_ARB_parallel_shader_compile;
}

} // namespace fx
