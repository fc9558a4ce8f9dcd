// Turns an effect's fragment body (with its own "void main()") into the bodies the framework
// compiles: the effect program, and the optional pre and state passes. Pure text work, done once
// while an effect is constructed.
#pragma once

#include "assembly/EffectFeatureSet.h"

#include <string>
#include <string_view>

namespace fx {

// The compile-time switches of an effect program: each becomes one FX_ define in front of the
// assembled body and decides which part of the wrapper, and so which parameter uniforms, exists.
struct EffectShaderSwitches {
    bool genericInertia = false; // FX_GENERIC_INERTIA: the wrapper moves the effect with the body
    bool makes3D = false;        // FX_MAKE_3D: studio relighting, reads Studio_3D
    bool motionReveal = false;   // FX_MOTION_REVEAL: reads Motion_Mode and Motion
    bool brand = false;          // FX_BRAND: brand logo over the finished colour
};

// The fixed GLSL texts that the framework wraps around an effect's own fragment body.
struct ShaderLibraryTexts {
    std::string_view safeMath;      // guarded built-ins, joined after the substitution
    std::string_view commonLibrary; // field access, helpers and brand kit, in front of the effect
    std::string_view effectWrapper; // the program's real main, after the effect
};

// The texts compiled into the framework; valid for the life of the process.
const ShaderLibraryTexts& FrameworkShaderLibrary();

// The four FX_ defines followed by the globals and samplers the wrapper needs.
std::string EffectDefinitionBlock(const EffectShaderSwitches& switches);

// Definition block, the uniforms the variant pins, safe maths, then the common library, the
// effect and the wrapper with their built-in calls guarded. The effect's main becomes fxMainKorvo
// and its i_uv reads fxUV, which the wrapper moves with the body. With nothing pinned it is the
// full program.
std::string AssembleEffectBody(std::string_view fragmentSource,
                               const EffectShaderSwitches& switches,
                               const ShaderLibraryTexts& library,
                               const EffectFeatureSet& variant = {});

// The pre and state passes call the effect's fxPre / fxState at the undisplaced coordinate; the
// effect's own main stays in the text under another name and is never called.
std::string AssemblePreBody(std::string_view fragmentSource, const ShaderLibraryTexts& library);
std::string AssembleStateBody(std::string_view fragmentSource, const ShaderLibraryTexts& library);

} // namespace fx
