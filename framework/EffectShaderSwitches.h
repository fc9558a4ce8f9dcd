// The compile-time switches of an effect program: each becomes one FX_ define in front of the
// assembled body and decides which part of the wrapper, and so which parameter uniforms, exists.
#pragma once

namespace fx {

struct EffectShaderSwitches {
    bool genericInertia = false; // FX_GENERIC_INERTIA: the wrapper moves the effect with the body
    bool makes3D = false;        // FX_MAKE_3D: studio relighting, reads Studio_3D
    bool motionReveal = false;   // FX_MOTION_REVEAL: reads Motion_Mode and Motion
    bool brand = false;          // FX_BRAND: brand logo over the finished colour
};

} // namespace fx
