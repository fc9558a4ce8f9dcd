#include "DebrisShaderTexts.h"

#include "FrameworkShaders.h"
#include "passes/PinnedUniform.h"

#include <string_view>

namespace fx {

namespace {

// The draw and its base write the same colour where no piece shows from the same definitions.
std::string AfterOutput(std::string_view body) {
    return std::string(shaders::debris_view) + std::string(shaders::debris_output) +
           std::string(body);
}

} // namespace

std::string Describe(DebrisShape variant) {
    return "debris shape " + std::to_string(variant.shape);
}

std::string DebrisDrawShader() {
    return AfterOutput(shaders::debris_draw);
}

std::string DebrisBaseShader() {
    return AfterOutput(shaders::debris_base);
}

std::string DebrisDrawShader(DebrisShape variant) {
    return PinUniform(DebrisDrawShader(), "int", "mShape", std::to_string(variant.shape));
}

std::string DebrisBinsShader() {
    return std::string(shaders::debris_view) + std::string(shaders::debris_bins);
}

} // namespace fx
