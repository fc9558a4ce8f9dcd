#include "ShaderLibraryTexts.h"

#include "FrameworkShaders.h"

#include <string>

namespace fx {

const ShaderLibraryTexts& FrameworkShaderLibrary() {
    // The brand kit is part of the common library; joined once, on first use.
    static const std::string commonLibrary =
        std::string(shaders::common_library) + std::string(shaders::brand_kit);
    static const ShaderLibraryTexts texts{shaders::safe_math, commonLibrary,
                                          shaders::effect_wrapper};
    return texts;
}

} // namespace fx
