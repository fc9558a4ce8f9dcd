#include "MipmapSampler.h"

#include "DroppedHandles.h"

#include <utility>

namespace ffglex {

MipmapSampler::MipmapSampler(MipmapSampler&& other) noexcept
    : sampler(std::exchange(other.sampler, 0u)) {}

MipmapSampler::~MipmapSampler() {
    ReportIfHeld();
}

MipmapSampler& MipmapSampler::operator=(MipmapSampler&& other) noexcept {
    if (this == &other)
        return *this;
    ReportIfHeld();
    sampler = std::exchange(other.sampler, 0u);
    return *this;
}

void MipmapSampler::ReportIfHeld() const {
    ReportDroppedHandles("MipmapSampler", {{"sampler", sampler}});
}

bool MipmapSampler::Create() {
    if (sampler != 0)
        return false;
    glGenSamplers(1, &sampler);
    if (sampler == 0)
        return false;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void MipmapSampler::Release() {
    if (sampler != 0)
        glDeleteSamplers(1, &sampler);
    sampler = 0;
}

} // namespace ffglex
