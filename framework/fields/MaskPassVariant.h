// The mask pass's modes and its program variant per mode: the full program tests the mode per
// pixel, and a software renderer pays for every mode's coverage in every pixel.
#pragma once

#include <string>

namespace fx {

enum MaskMode : int { MaskFromAlpha = 0, MaskFromLumaKey = 1, MaskWholeFrame = 2 };

struct MaskPassVariant {
    MaskMode mode = MaskFromAlpha;

    friend bool operator==(MaskPassVariant a, MaskPassVariant b) { return a.mode == b.mode; }
};

// The mode the pass's maskMode uniform selects: the shader reads it rounded, and any value but
// the luma key and the whole frame as the alpha.
MaskPassVariant MaskPassVariantFor(float maskMode);
// For the log: "mask from luma key".
std::string Describe(MaskPassVariant variant);
// The mask pass with maskMode pinned to the variant's mode.
std::string MaskPassShader(MaskPassVariant variant);

} // namespace fx
