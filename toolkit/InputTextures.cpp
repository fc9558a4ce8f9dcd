/*
 * Looks up a request's input pictures and works out how much of each texture they fill.
 */
#include "InputTextures.h"

namespace ffglqs {

const FFGLTextureStruct* InputTexture(const ProcessOpenGLStruct& request, uint32_t index) {
    if (index >= request.numInputTextures || request.inputTextures == nullptr)
        return nullptr;
    return request.inputTextures[index];
}

UVScale MaxUV(const FFGLTextureStruct& texture) {
    // A picture 1920 wide in a texture 2048 wide gives u = 0.9375.
    return UVScale{static_cast<float>(texture.Width) / static_cast<float>(texture.HardwareWidth),
                   static_cast<float>(texture.Height) / static_cast<float>(texture.HardwareHeight)};
}

} // namespace ffglqs
