/*
 * Builds the mask pass's text, with the motion part switched on by a define and the mode pinned
 * per variant.
 */
#include "fields/MaskPassVariant.h"

#include "FrameworkShaders.h"
#include "passes/PinnedUniform.h"

namespace fx {

std::string Describe(MaskMode mode) {
    switch (mode) {
    case MaskFromLumaKey:
        return "mask from luma key";
    case MaskWholeFrame:
        return "mask whole frame";
    case MaskFromAlpha:
        // Leaves the switch for the last return, which also serves a value outside the enum.
        break;
    }
    return "mask from alpha";
}

std::string MaskPassText(bool withMotion) {
    const std::string text(shaders::pass_mask);
    return withMotion ? DefineSwitch(text, "FX_MOTION_FIELD") : text;
}

std::string MaskPassShader(MaskMode mode, bool withMotion) {
    // The suffix makes a float literal to match the uniform's type: mode 2 becomes "2.0".
    return PinUniform(MaskPassText(withMotion), "float", "maskMode",
                      std::to_string(static_cast<int>(mode)) + ".0");
}

} // namespace fx
