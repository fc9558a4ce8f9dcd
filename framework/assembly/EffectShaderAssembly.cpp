/*
 * Builds shader bodies by joining text in a fixed order: header, safe maths, library, effect and a
 * closing main. The effect's own entry point is renamed first, so that the closing text can supply
 * the program's main. AssembleEffectBody closes with the wrapper and adds the variant's pins,
 * while the pre and state bodies share AssemblePassBody and differ only in header and main. All
 * three go through GuardedBody, which guards the built-in calls in everything after the safe
 * maths.
 */
#include "EffectShaderAssembly.h"

#include "FrameworkShaders.h"
#include "assembly/SafeMathSubstitution.h"

#include <string>

namespace fx {
namespace {

constexpr std::string_view kEntryPoint = "void main()";

// Starts with a line break because AppendDefine leaves its line open; the FX_BRAND define would
// otherwise run into the first declaration.
constexpr std::string_view kDeclarationHeader = "\n"
                                                "vec2 fxUV;\n"
                                                "vec2 fxUV0;\n"
                                                "uniform sampler2D revealField;\n"
                                                "uniform sampler2D inertiaField;\n";

constexpr std::string_view kPreHeader = "#define FX_PRE 1\n"
                                        "vec2 fxUV;\n"
                                        "vec2 fxUV0;\n"
                                        "uniform sampler2D revealField;\n";

constexpr std::string_view kStateHeader = "#define FX_STATE 1\n"
                                          "vec2 fxUV;\n"
                                          "vec2 fxUV0;\n"
                                          "uniform sampler2D revealField;\n";

// The pre target is a float texture and may hold negative values; memory may not.
constexpr std::string_view kPreMain = "\nvoid main() { fragColor = clamp( fxPre( i_uv / maxUV ), "
                                      "vec4( -65000.0 ), vec4( 65000.0 ) ); }\n";
constexpr std::string_view kStateMain = "\nvoid main() { fragColor = clamp( fxState( i_uv / maxUV "
                                        "), vec4( 0.0 ), vec4( 65000.0 ) ); }\n";

// Matches the exact text of kEntryPoint and changes its first occurrence only; a source without it
// comes back unchanged.
std::string RenameFirstEntryPoint(std::string_view source, std::string_view newSignature) {
    std::string result(source);
    size_t position = result.find(kEntryPoint);
    if (position != std::string::npos)
        result.replace(position, kEntryPoint.size(), newSignature);
    return result;
}

// No word boundaries: an identifier that merely ends in i_uv is redirected too.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    size_t position = text.find(from);
    while (position != std::string::npos) {
        text.replace(position, from.size(), to);
        // The search resumes behind the inserted text, so a replacement that contains the searched
        // name cannot be replaced again without end.
        position = text.find(from, position + to.size());
    }
}

void AppendDefine(std::string& block, std::string_view name, bool on) {
    block += "#define ";
    block += name;
    block += on ? " 1" : " 0";
}

std::string GuardedBody(std::string_view header, std::string_view safeMath,
                        std::string_view unguarded) {
    std::string body(header);
    body += safeMath;
    // Only the joined text is substituted: pow(a, b) in an effect becomes fxPow(a, b). The safe
    // maths stays out of it, because a built-in called inside a guard would otherwise be turned
    // into a call of the guard itself.
    body += SubstituteSafeMath(unguarded);
    return body;
}

std::string AssemblePassBody(std::string_view fragmentSource, std::string_view header,
                             std::string_view passMain, const ShaderLibraryTexts& library) {
    std::string text(library.commonLibrary);
    // Renamed before passMain is joined, so the pass's own main can never be the one that is
    // found.
    text += RenameFirstEntryPoint(fragmentSource, "void fxUnusedMainKorvo()");
    text += passMain;
    return GuardedBody(header, library.safeMath, text);
}

} // namespace

std::string EffectDefinitionBlock(const EffectShaderSwitches& switches) {
    std::string block;
    AppendDefine(block, "FX_GENERIC_INERTIA", switches.genericInertia);
    block += '\n';
    AppendDefine(block, "FX_MAKE_3D", switches.makes3D);
    block += '\n';
    AppendDefine(block, "FX_MOTION_REVEAL", switches.motionReveal);
    block += '\n';
    AppendDefine(block, "FX_BRAND", switches.brand);
    block += kDeclarationHeader;
    return block;
}

std::string AssembleEffectBody(std::string_view fragmentSource,
                               const EffectShaderSwitches& switches,
                               const ShaderLibraryTexts& library, const EffectFeatureSet& variant) {
    std::string effect = RenameFirstEntryPoint(fragmentSource, "void fxMainKorvo()");
    // Done on the effect alone, before the library and wrapper are joined, so an i_uv in those
    // texts still means the undisplaced input.
    ReplaceAll(effect, "i_uv", "fxUV");

    std::string text(library.commonLibrary);
    text += effect;
    text += library.effectWrapper;
    // The pins stand in front of the library, effect and wrapper because a define acts only on the
    // text after it: with Motion pinned, every later use of that name reads 0.0.
    return GuardedBody(EffectDefinitionBlock(switches) + PinnedUniformDefines(variant),
                       library.safeMath, text);
}

std::string AssemblePreBody(std::string_view fragmentSource, const ShaderLibraryTexts& library) {
    return AssemblePassBody(fragmentSource, kPreHeader, kPreMain, library);
}

std::string AssembleStateBody(std::string_view fragmentSource, const ShaderLibraryTexts& library) {
    return AssemblePassBody(fragmentSource, kStateHeader, kStateMain, library);
}

const ShaderLibraryTexts& FrameworkShaderLibrary() {
    // The brand kit is part of the common library; joined once, on first use.
    static const std::string commonLibrary =
        std::string(shaders::common_library) + std::string(shaders::brand_kit);
    static const ShaderLibraryTexts texts{shaders::safe_math, commonLibrary,
                                          shaders::effect_wrapper};
    return texts;
}

} // namespace fx
