#include "DebrisShaderTexts.h"

#include "FrameworkShaders.h"

namespace fx {

std::string DebrisDrawShader() {
    return std::string(shaders::debris_view) + std::string(shaders::debris_draw);
}

std::string DebrisBinsShader() {
    return std::string(shaders::debris_view) + std::string(shaders::debris_bins);
}

} // namespace fx
