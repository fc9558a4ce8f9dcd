// Textures bound for one draw: each on its unit, with the program's sampler pointed at that unit.
// Every unit bound is unbound again when the scope ends, and unit 0 is left active, as the host had
// it.
#pragma once

#include "GpuProgram.h"
#include "passes/EffectTextureUnits.h"

#include <GL/glew.h>

#include <array>
#include <cstddef>

namespace fx {

class ScopedSamplers {
public:
    // The program must be in use.
    explicit ScopedSamplers(ffglex::GpuProgram& program) : program(program) {}
    ~ScopedSamplers();

    ScopedSamplers(const ScopedSamplers&) = delete;
    ScopedSamplers& operator=(const ScopedSamplers&) = delete;

    void Bind(const SamplerUnit& sampler, GLuint texture);

private:
    ffglex::GpuProgram& program;
    // A unit is bound at most once per draw; there are 16 of them.
    std::array<GLuint, 16> boundUnits{};
    size_t boundCount = 0;
};

} // namespace fx
