// A picture handed to a plugin as an input: an RGBA8 texture whose allocated (hardware) size may
// exceed the picture, as hosts round textures up. The picture sits in the lower-left corner and
// the rest of the texture is cleared (or filled with a colour a plugin must never show).
//
// Ownership follows GLName.h.
#pragma once

#include "FFGLTypes.h"
#include "GLName.h"
#include "Image.h"

#include <GL/glew.h>

#include <cstdint>

namespace headless {

class InputTexture {
public:
    InputTexture() = default;
    // Throws std::runtime_error when the hardware size is smaller than the picture. The 2D
    // texture binding of the active unit is left as it was.
    static InputTexture Create(const Image& picture, uint32_t hardwareWidth,
                               uint32_t hardwareHeight, Rgba8 margin = {});
    static InputTexture Create(const Image& picture) {
        return Create(picture, picture.Width(), picture.Height());
    }

    void Release();

    // Uploads a new picture of the same size, as a host does for every frame of a stream.
    // Throws std::runtime_error for another size. The 2D texture binding of the active unit is
    // left as it was.
    void Replace(const Image& picture);

    // The record a host puts into ProcessOpenGLStruct.
    FFGLTextureStruct Description() const;
    GLuint Name() const { return texture.Get(); }

private:
    ffglex::GLTexture texture;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t hardwareWidth = 0;
    uint32_t hardwareHeight = 0;
};

} // namespace headless
