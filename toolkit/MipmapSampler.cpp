/*
 * Wraps one sampler object with fixed filtering and edge clamping.
 */
#include "MipmapSampler.h"

namespace ffglex {

bool MipmapSampler::Create() {
    // A second Create without a Release between returns false and leaves the existing sampler as
    // it was.
    if (sampler.IsCreated() || !sampler.Create())
        return false;
    glSamplerParameteri(sampler.Get(), GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(sampler.Get(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler.Get(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler.Get(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void MipmapSampler::Release() {
    sampler.Release();
}

} // namespace ffglex
