// Textures read through their mipmaps for the length of one pass: the mipmaps are made from the
// base level when the scope starts, and the texture goes back to plain linear reads when it ends,
// so every other pass samples its base level only.
#pragma once

#include <GL/glew.h>

#include <array>

namespace fx {

class MipmappedReads {
public:
    explicit MipmappedReads(const std::array<GLuint, 2>& textures);
    ~MipmappedReads();

    MipmappedReads(const MipmappedReads&) = delete;
    MipmappedReads& operator=(const MipmappedReads&) = delete;

private:
    std::array<GLuint, 2> textures;
};

} // namespace fx
