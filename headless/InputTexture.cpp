/*
 * Builds a GL texture that holds a picture in one corner of a possibly larger allocation, and
 * describes it to a plugin in the host's own record. Create checks the sizes, fills and uploads,
 * then stores the sizes that Description and Replace rely on later. Both uploading methods need a
 * current GL context and put the caller's 2D binding back when they finish.
 */
#include "InputTexture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace headless {

InputTexture InputTexture::Create(const Image& picture, uint32_t hardwareWidth,
                                  uint32_t hardwareHeight, Rgba8 margin) {
    if (picture.Empty())
        throw std::runtime_error("input texture: the picture is empty");
    if (hardwareWidth < picture.Width() || hardwareHeight < picture.Height())
        throw std::runtime_error("input texture: hardware size " + std::to_string(hardwareWidth) +
                                 "x" + std::to_string(hardwareHeight) + " is smaller than the " +
                                 std::to_string(picture.Width()) + "x" +
                                 std::to_string(picture.Height()) + " picture");

    GLint previousBinding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousBinding);
    InputTexture input;
    // Nothing has been bound yet, so this throw leaves the caller's binding alone.
    if (!input.texture.Create())
        throw std::runtime_error("input texture: GL made no texture");
    glBindTexture(GL_TEXTURE_2D, input.texture.Get());
    // The margin first, so that the texels beyond the picture hold it.
    const Image filled(hardwareWidth, hardwareHeight, margin);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(hardwareWidth),
                 static_cast<GLsizei>(hardwareHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE, filled.Data());
    // Overwrites only the picture's rectangle. A 100x50 picture in a 128x64 texture covers columns
    // 0 to 99 and rows 0 to 49; the other texels keep the margin.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(picture.Width()),
                    static_cast<GLsizei>(picture.Height()), GL_RGBA, GL_UNSIGNED_BYTE,
                    picture.Data());
    // No mipmaps: the default minifying filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousBinding));

    input.width = picture.Width();
    input.height = picture.Height();
    input.hardwareWidth = hardwareWidth;
    input.hardwareHeight = hardwareHeight;
    return input;
}

FFGLTextureStruct InputTexture::Description() const {
    // The texture decides, not the sizes: Release leaves width and height set, and without this
    // test a released input would be described with its old size.
    if (!texture.IsCreated())
        return FFGLTextureStruct{};
    return FFGLTextureStruct{width, height, hardwareWidth, hardwareHeight, texture.Get()};
}

void InputTexture::Replace(const Image& picture) {
    // Replace writes into the existing allocation, so the hardware size and the margin texels stay
    // as Create left them. A larger picture would spill into the margin, a smaller one would leave
    // old pixels showing.
    if (picture.Width() != width || picture.Height() != height)
        throw std::runtime_error("input texture: a " + std::to_string(picture.Width()) + "x" +
                                 std::to_string(picture.Height()) + " picture cannot replace a " +
                                 std::to_string(width) + "x" + std::to_string(height) + " one");
    GLint previousBinding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousBinding);
    glBindTexture(GL_TEXTURE_2D, texture.Get());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(picture.Width()),
                    static_cast<GLsizei>(picture.Height()), GL_RGBA, GL_UNSIGNED_BYTE,
                    picture.Data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousBinding));
}

void InputTexture::Release() {
    texture.Release();
}

} // namespace headless
