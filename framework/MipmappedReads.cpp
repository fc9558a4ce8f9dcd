/*
 * Brackets a pass with mipmapped sampling of two textures, which must hold their finished base
 * level beforehand.
 */
#include "MipmappedReads.h"

#include "ScopedBindings.h"

namespace fx {

MipmappedReads::MipmappedReads(const std::array<GLuint, 2>& textures) : textures(textures) {
    for (GLuint texture : textures) {
        ffglex::Scoped2DTextureBinding binding(texture);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    }
}

MipmappedReads::~MipmappedReads() {
    // The filter belongs to the texture, not to the binding, so it would otherwise outlast this
    // scope.
    for (GLuint texture : textures) {
        ffglex::Scoped2DTextureBinding binding(texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
}

} // namespace fx
