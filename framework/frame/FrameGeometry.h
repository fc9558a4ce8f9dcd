// Sizes of one frame: the low-resolution fields, and the render size of the effect pass. Pure
// arithmetic, shared by the pipeline and its tests.
#pragma once

#include "frame/FrameworkOptions.h"

#include <cstdint>

namespace fx {

// Fields are always this wide, whatever the output, so their passes cost the same at any size.
inline constexpr int FieldWidth = 480;

struct Size {
    int width = 0;
    int height = 0;
};

// Field height for the viewport the host gave at initialisation or resize: the picture's aspect
// at 480 wide, never fewer than 16 texels nor more than 4096.
int FieldHeight(uint32_t viewportWidth, uint32_t viewportHeight);

// The Render_Scale choice applied to the host's viewport. Auto keeps full size up to about 9.8
// million pixels and renders about 3840 x 2160 worth above that.
float RenderScale(RenderScaleChoice choice, int viewportWidth, int viewportHeight);

Size RenderSize(int viewportWidth, int viewportHeight, float renderScale);

} // namespace fx
