// A GL sampler object that reads textures through their mipmaps (bilinear within a level, the
// nearest level), bound to a unit in place of the texture's own filtering for one draw. GL objects
// are made by Create and freed by Release only, while the host's context is current.
//
// Ownership: a move hands the GL object over and leaves the source empty. A sampler that holds a
// GL object must be released before it is destroyed or assigned to; otherwise nothing could ever
// free it, and the leak is reported (ReportDroppedHandles) rather than passed on.
#pragma once

#include <GL/glew.h>

namespace ffglex {

class MipmapSampler {
public:
    MipmapSampler() = default;
    ~MipmapSampler();

    MipmapSampler(const MipmapSampler&) = delete;
    MipmapSampler& operator=(const MipmapSampler&) = delete;
    MipmapSampler(MipmapSampler&& other) noexcept;
    // Meant for an empty sampler: see the ownership rule above.
    MipmapSampler& operator=(MipmapSampler&& other) noexcept;

    bool Create();
    void Release();

    bool IsCreated() const { return sampler != 0; }
    GLuint SamplerId() const { return sampler; }

private:
    void ReportIfHeld() const;

    GLuint sampler = 0;
};

} // namespace ffglex
