#include "InputTexture.h"

#include "DroppedHandles.h"

#include <stdexcept>
#include <string>
#include <utility>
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
    InputTexture texture;
    glGenTextures(1, &texture.description.Handle);
    glBindTexture(GL_TEXTURE_2D, texture.description.Handle);
    // The margin first, so that the texels beyond the picture hold it.
    const Image filled(hardwareWidth, hardwareHeight, margin);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(hardwareWidth),
                 static_cast<GLsizei>(hardwareHeight), 0, GL_RGBA, GL_UNSIGNED_BYTE, filled.Data());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(picture.Width()),
                    static_cast<GLsizei>(picture.Height()), GL_RGBA, GL_UNSIGNED_BYTE,
                    picture.Data());
    // No mipmaps: the default minifying filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousBinding));

    texture.description.Width = picture.Width();
    texture.description.Height = picture.Height();
    texture.description.HardwareWidth = hardwareWidth;
    texture.description.HardwareHeight = hardwareHeight;
    return texture;
}

InputTexture::InputTexture(InputTexture&& other) noexcept
    : description(std::exchange(other.description, FFGLTextureStruct{})) {}

InputTexture::~InputTexture() {
    ReportDroppedHandles("InputTexture", {{"texture", description.Handle}});
}

InputTexture& InputTexture::operator=(InputTexture&& other) noexcept {
    if (this == &other)
        return *this;
    ReportDroppedHandles("InputTexture", {{"texture", description.Handle}});
    description = std::exchange(other.description, FFGLTextureStruct{});
    return *this;
}

void InputTexture::Replace(const Image& picture) {
    if (picture.Width() != description.Width || picture.Height() != description.Height)
        throw std::runtime_error("input texture: a " + std::to_string(picture.Width()) + "x" +
                                 std::to_string(picture.Height()) + " picture cannot replace a " +
                                 std::to_string(description.Width) + "x" +
                                 std::to_string(description.Height) + " one");
    GLint previousBinding = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousBinding);
    glBindTexture(GL_TEXTURE_2D, description.Handle);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(picture.Width()),
                    static_cast<GLsizei>(picture.Height()), GL_RGBA, GL_UNSIGNED_BYTE,
                    picture.Data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousBinding));
}

void InputTexture::Release() {
    if (description.Handle != 0)
        glDeleteTextures(1, &description.Handle);
    description = FFGLTextureStruct{};
}

} // namespace headless
