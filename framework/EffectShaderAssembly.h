// Turns an effect's fragment body (with its own "void main()") into the bodies the framework
// compiles: the effect program, and the optional pre and state passes. Pure text work, done once
// while an effect is constructed.
#pragma once

#include "EffectShaderSwitches.h"
#include "ShaderLibraryTexts.h"

#include <string>
#include <string_view>

namespace fx {

// The four FX_ defines followed by the globals and samplers the wrapper needs.
std::string EffectDefinitionBlock(const EffectShaderSwitches& switches);

// Definition block, safe maths, then the common library, the effect and the wrapper with their
// built-in calls guarded. The effect's main becomes fxMainKorvo and its i_uv reads fxUV, which
// the wrapper moves with the body.
std::string AssembleEffectBody(std::string_view fragmentSource,
                               const EffectShaderSwitches& switches,
                               const ShaderLibraryTexts& library);

// The pre and state passes call the effect's fxPre / fxState at the undisplaced coordinate; the
// effect's own main stays in the text under another name and is never called.
std::string AssemblePreBody(std::string_view fragmentSource, const ShaderLibraryTexts& library);
std::string AssembleStateBody(std::string_view fragmentSource, const ShaderLibraryTexts& library);

} // namespace fx
