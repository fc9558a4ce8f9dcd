#include "DebrisShaderTexts.h"

#include "FrameworkShaders.h"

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
    // The pin follows the uniform's declaration, which it would otherwise rewrite.
    constexpr std::string_view declaration = "uniform int mShape;\n";
    std::string text = DebrisDrawShader();
    const size_t at = text.find(declaration);
    if (at != std::string::npos)
        text.insert(at + declaration.size(),
                    "#define mShape " + std::to_string(variant.shape) + "\n");
    return text;
}

std::string DebrisBinsShader() {
    return std::string(shaders::debris_view) + std::string(shaders::debris_bins);
}

} // namespace fx
