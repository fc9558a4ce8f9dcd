// A picture handed to a plugin as an input: an RGBA8 texture whose allocated (hardware) size may
// exceed the picture, as hosts round textures up. The picture sits in the lower-left corner and
// the rest of the texture is cleared (or filled with a colour a plugin must never show).
//
// Ownership: a move hands the texture over and leaves the source empty. A texture must be
// released before it is destroyed or assigned to; otherwise the leak is reported
// (ReportDroppedHandles) rather than passed on to a temporary.
#pragma once

#include "FFGLTypes.h"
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

    InputTexture(InputTexture&& other) noexcept;
    // Meant for an empty texture: see the ownership rule above.
    InputTexture& operator=(InputTexture&& other) noexcept;
    InputTexture(const InputTexture&) = delete;
    InputTexture& operator=(const InputTexture&) = delete;
    // Frees memory only; Release deletes the texture while the context is current.
    ~InputTexture();

    void Release();

    // Uploads a new picture of the same size, as a host does for every frame of a stream.
    // Throws std::runtime_error for another size. The 2D texture binding of the active unit is
    // left as it was.
    void Replace(const Image& picture);

    // The record a host puts into ProcessOpenGLStruct.
    FFGLTextureStruct Description() const { return description; }
    GLuint Name() const { return description.Handle; }

private:
    FFGLTextureStruct description{};
};

} // namespace headless
