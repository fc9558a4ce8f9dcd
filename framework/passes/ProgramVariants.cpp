/*
 * Settles the variant mode once from the environment, where any value but "off" or "log" gives On,
 * and reports parallel compiling.
 */
#include "passes/ProgramVariants.h"

#include "Environment.h"

#include <GL/glew.h>

namespace fx {
namespace {

const VariantMode modeAtLoad = [] {
    const std::string value = EnvironmentText("FX_PROGRAM_VARIANTS");
    if (value == "off")
        return VariantMode::Off;
    if (value == "log")
        return VariantMode::Logged;
    return VariantMode::On;
}();

} // namespace

VariantMode ProgramVariantMode() {
    return modeAtLoad;
}

bool DriverCompilesInParallel() {
    // GLEW fills in these flags when it is initialised; before that they read false.
    return GLEW_KHR_parallel_shader_compile || GLEW_ARB_parallel_shader_compile;
}

} // namespace fx
