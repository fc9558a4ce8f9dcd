// Reading the host's input textures from a process request.
#pragma once

#include "FFGLTypes.h"

#include <cstdint>

namespace ffglqs {

// Input number index of the request, or null when the host did not send it.
const FFGLTextureStruct* InputTexture(const ProcessOpenGLStruct& request, uint32_t index);

struct UVScale {
    float u;
    float v;
};

// The used part of a texture whose allocation may be larger than the picture (maxUV): texture
// coordinates 0..1 over the picture times this reach exactly the picture's texels.
UVScale MaxUV(const FFGLTextureStruct& texture);

} // namespace ffglqs
