// The texture units of the effect pass: the contract between the frame pipeline, which binds the
// fields there, and the shader library, whose samplers are pointed at them. Both take the units
// from here. Units 2, 7, 13 and 14 are left to effects.
#pragma once

#include <GL/glew.h>

#include <array>
#include <string_view>

namespace fx {

struct SamplerUnit {
    std::string_view sampler;
    GLuint unit;
};

namespace unit {
inline constexpr SamplerUnit Input{"inputTexture", 0};
inline constexpr SamplerUnit MaskField{"maskField", 1};
inline constexpr SamplerUnit MotionField{"motionField", 3};
inline constexpr SamplerUnit Pre{"preTex", 4};
inline constexpr SamplerUnit PhysField{"physField", 5};
inline constexpr SamplerUnit RevealField{"revealField", 6};
inline constexpr SamplerUnit State{"stateTex", 8};
// Past frames, newest first.
inline constexpr std::array<SamplerUnit, 4> History{
    {{"echoTex0", 9}, {"echoTex1", 10}, {"echoTex2", 11}, {"echoTex3", 12}}};
inline constexpr SamplerUnit InertiaField{"inertiaField", 15};
} // namespace unit

} // namespace fx
