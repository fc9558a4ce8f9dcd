// The fixed GLSL texts that the framework wraps around an effect's own fragment body.
#pragma once

#include <string_view>

namespace fx {

struct ShaderLibraryTexts {
    std::string_view safeMath;      // guarded built-ins, joined after the substitution
    std::string_view commonLibrary; // field access, helpers and brand kit, in front of the effect
    std::string_view effectWrapper; // the program's real main, after the effect
};

// The texts compiled into the framework; valid for the life of the process.
const ShaderLibraryTexts& FrameworkShaderLibrary();

} // namespace fx
