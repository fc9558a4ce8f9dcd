/*
 * Records each unit as it is bound, so that the destructor unbinds just those.
 */
#include "ScopedSamplers.h"

namespace fx {

ScopedSamplers::~ScopedSamplers() {
    for (size_t i = 0; i < boundCount; ++i) {
        glActiveTexture(GL_TEXTURE0 + boundUnits[i]);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
}

void ScopedSamplers::Bind(const SamplerUnit& sampler, GLuint texture) {
    // A seventeenth bind is dropped whole: neither its texture nor its sampler uniform is set.
    if (boundCount == boundUnits.size())
        return;
    boundUnits[boundCount++] = sampler.unit;
    glActiveTexture(GL_TEXTURE0 + sampler.unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    program.SetUniform1i(sampler.sampler, static_cast<int>(sampler.unit));
}

} // namespace fx
