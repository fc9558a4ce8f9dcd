// A GL sampler object that reads textures through their mipmaps (bilinear within a level, the
// nearest level), bound to a unit in place of the texture's own filtering for one draw. GL objects
// are made by Create and freed by Release only, while the host's context is current.
// Ownership follows GLName.h.
#pragma once

#include "GLName.h"

#include <GL/glew.h>

namespace ffglex {

class MipmapSampler {
public:
    bool Create();
    void Release();

    bool IsCreated() const { return sampler.IsCreated(); }
    GLuint SamplerId() const { return sampler.Get(); }

private:
    GLSampler sampler;
};

} // namespace ffglex
