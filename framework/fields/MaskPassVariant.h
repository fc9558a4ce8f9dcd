// The mask pass's modes and its program variant per mode: the full program tests the mode per
// pixel, and a software renderer pays for every mode's coverage in every pixel.
#pragma once

#include <string>

namespace fx {

// The mode is the key of the pass's variants.
enum MaskMode : int { MaskFromAlpha = 0, MaskFromLumaKey = 1, MaskWholeFrame = 2 };

// For the log: "mask from luma key".
std::string Describe(MaskMode mode);
// The mask pass, with the motion field's part when asked.
std::string MaskPassText(bool withMotion);
// The mask pass with maskMode pinned to the mode.
std::string MaskPassShader(MaskMode mode, bool withMotion);

} // namespace fx
