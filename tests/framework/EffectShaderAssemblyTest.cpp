/*
 * Compares assembled GLSL with expected strings as plain text; nothing here is compiled or drawn.
 * An effect body is expected to be the define block, the safeMath text, the common library, the
 * effect and the wrapper, in that order. The pre and state bodies share a shorter head and end in
 * a main of their own. The fixture's short texts feed these assembly tests, while the define block
 * is also checked switch by switch, and the framework's real library texts are checked for the
 * line breaks that the joining relies on.
 */
#include "assembly/EffectShaderAssembly.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>

namespace {

using fx::EffectShaderSwitches;

// Stand-ins for the real GLSL texts, each with a built-in call and an i_uv of its own, so that
// the tests see which pieces are guarded and which are redirected.
class EffectShaderAssemblyTest : public ::testing::Test {
protected:
    // The sqrt in here must come through unguarded: rewritten to fxSqrt, the function would call
    // itself, and GLSL forbids recursion.
    const std::string safeMath = "\nfloat fxSqrt(float x) { return sqrt(max(x, 0.0)); }\n";
    // In the assembled body sqrt becomes fxSqrt but i_uv stays, so the library is guarded without
    // being redirected.
    const std::string common = "\nfloat lib(vec2 p) { return sqrt(p.x) + i_uv.x; }\n";
    // This i_uv must survive as well, because a redirected wrapper would read fxUV = fxUV and
    // never pick up the incoming coordinate.
    const std::string wrapper = "\nvoid main() { fxUV = i_uv; fxMainKorvo(); }\n";
    // Members are initialised in declaration order, so the three strings have to stay above this
    // one.
    const fx::ShaderLibraryTexts library{safeMath, common, wrapper};

    // The values 1, 1, 1, 0 match the switches true, true, true, false passed in the first test;
    // change both together.
    const std::string vuraDefines = "#define FX_GENERIC_INERTIA 1\n"
                                    "#define FX_MAKE_3D 1\n"
                                    "#define FX_MOTION_REVEAL 1\n"
                                    "#define FX_BRAND 0\n"
                                    "vec2 fxUV;\n"
                                    "vec2 fxUV0;\n"
                                    "uniform sampler2D revealField;\n"
                                    "uniform sampler2D inertiaField;\n"
                                    "";
};

TEST_F(EffectShaderAssemblyTest, EffectBodyJoinsDefinesSafeMathLibraryEffectAndWrapper) {
    const std::string effect = "void main() { fragColor = vec4(pow(i_uv.x, 2.0)); }";
    const std::string body =
        fx::AssembleEffectBody(effect, EffectShaderSwitches{true, true, true, false}, library);

    // The effect gets both rewrites: pow(i_uv.x, 2.0) turns into fxPow(fxUV.x, 2.0).
    EXPECT_EQ(body, vuraDefines + safeMath +
                        "\nfloat lib(vec2 p) { return fxSqrt(p.x) + i_uv.x; }\n"
                        "void fxMainKorvo() { fragColor = vec4(fxPow(fxUV.x, 2.0)); }"
                        "\nvoid main() { fxUV = i_uv; fxMainKorvo(); }\n");
}

TEST_F(EffectShaderAssemblyTest, OnlyTheFirstEntryPointIsRenamed) {
    const std::string body = fx::AssembleEffectBody("void main() {}\nvoid main() {}\n",
                                                    EffectShaderSwitches{}, {"", "", ""});
    // The search for "void " skips the define block, which contains no such text, and the
    // comparison then runs to the end of the body.
    EXPECT_EQ(body.substr(body.find("void ")), "void fxMainKorvo() {}\nvoid main() {}\n");
}

// The entry point is matched as exact text, so a space between the parentheses, a second space
// before main or a void argument is enough to prevent the renaming.
TEST_F(EffectShaderAssemblyTest, EntryPointSpelledOtherwiseStaysUnchanged) {
    const std::string effect = "void main( ) {}\nvoid  main() {}\nvoid main(void) {}\n";
    const std::string body = fx::AssembleEffectBody(effect, EffectShaderSwitches{}, {"", "", ""});
    EXPECT_EQ(body.substr(body.find("void ")), effect);
}

TEST_F(EffectShaderAssemblyTest, EveryIUvOfTheEffectReadsFxUvWithoutWordBoundaries) {
    const std::string effect = "vec2 my_i_uv = i_uv; vec2 i_uvScaled = i_uv*2.0;";
    const std::string body = fx::AssembleEffectBody(effect, EffectShaderSwitches{}, {"", "", ""});
    // The search includes "my_" because the define block already holds "vec2 fxUV;", where a
    // search for "vec2 " alone would stop.
    EXPECT_EQ(body.substr(body.find("vec2 my_")),
              "vec2 my_fxUV = fxUV; vec2 fxUVScaled = fxUV*2.0;");
}

struct DefineCase {
    EffectShaderSwitches switches;
    // Has no final line break; the declarations appended in the test begin with one.
    const char* defines;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// DefineCase. The switches print as digits, for example 0010 for motion reveal alone.
void PrintTo(const DefineCase& test, std::ostream* os) {
    *os << test.switches.genericInertia << test.switches.makes3D << test.switches.motionReveal
        << test.switches.brand;
}

class EffectDefinitionBlockTest : public ::testing::TestWithParam<DefineCase> {};

TEST_P(EffectDefinitionBlockTest, EachSwitchSetsItsOwnDefine) {
    const std::string declarations = "\nvec2 fxUV;\n"
                                     "vec2 fxUV0;\n"
                                     "uniform sampler2D revealField;\n"
                                     "uniform sampler2D inertiaField;\n"
                                     "";
    EXPECT_EQ(fx::EffectDefinitionBlock(GetParam().switches), GetParam().defines + declarations);
}

// Turning on one switch at a time exposes two defines fed from each other's switch, which the
// all-off case could not show.
INSTANTIATE_TEST_SUITE_P(
    Switches, EffectDefinitionBlockTest,
    ::testing::Values(DefineCase{{false, false, false, false},
                                 "#define FX_GENERIC_INERTIA 0\n#define FX_MAKE_3D 0\n"
                                 "#define FX_MOTION_REVEAL 0\n#define FX_BRAND 0"},
                      DefineCase{{true, false, false, false},
                                 "#define FX_GENERIC_INERTIA 1\n#define FX_MAKE_3D 0\n"
                                 "#define FX_MOTION_REVEAL 0\n#define FX_BRAND 0"},
                      DefineCase{{false, true, false, false},
                                 "#define FX_GENERIC_INERTIA 0\n#define FX_MAKE_3D 1\n"
                                 "#define FX_MOTION_REVEAL 0\n#define FX_BRAND 0"},
                      DefineCase{{false, false, true, false},
                                 "#define FX_GENERIC_INERTIA 0\n#define FX_MAKE_3D 0\n"
                                 "#define FX_MOTION_REVEAL 1\n#define FX_BRAND 0"},
                      DefineCase{{false, false, false, true},
                                 "#define FX_GENERIC_INERTIA 0\n#define FX_MAKE_3D 0\n"
                                 "#define FX_MOTION_REVEAL 0\n#define FX_BRAND 1"},
                      DefineCase{{true, true, true, false},
                                 "#define FX_GENERIC_INERTIA 1\n#define FX_MAKE_3D 1\n"
                                 "#define FX_MOTION_REVEAL 1\n#define FX_BRAND 0"}));

// The pieces are joined without separators: a line break at each end keeps the effect's first
// line (often a #define) and the wrapper's on lines of their own.
TEST(FrameworkShaderLibraryTest, EveryTextBeginsAndEndsWithALineBreak) {
    const fx::ShaderLibraryTexts& library = fx::FrameworkShaderLibrary();
    for (const std::string_view text :
         {library.safeMath, library.commonLibrary, library.effectWrapper}) {
        // Has to be an ASSERT, since front() and back() on an empty view are undefined.
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.front(), '\n') << text.substr(0, 60);
        // The min keeps the subtraction from wrapping below zero: a text of 20 characters is
        // printed from position 0, one of 200 from 140.
        EXPECT_EQ(text.back(), '\n')
            << text.substr(text.size() - std::min<size_t>(text.size(), 60));
    }
}

// One effect serves both pass tests, so each body also carries the other pass's function unchanged
// in role.
const char* const kPassEffect = "vec4 fxPre(vec2 p) { return vec4(sqrt(p.x)); }\n"
                                "vec4 fxState(vec2 p) { return vec4(i_uv, p); }\n"
                                "void main() { fragColor = vec4(i_uv, 0.0, 1.0); }\n"
                                "void main() {}\n";

// The passes keep i_uv, drop the wrapper and the FX_ switches, and call their own entry function.
const char* const kPassEffectGuarded = "vec4 fxPre(vec2 p) { return vec4(fxSqrt(p.x)); }\n"
                                       "vec4 fxState(vec2 p) { return vec4(i_uv, p); }\n"
                                       "void fxUnusedMainKorvo() { fragColor = vec4(i_uv, 0.0, "
                                       "1.0); }\n"
                                       "void main() {}\n";

TEST_F(EffectShaderAssemblyTest, PreBodyCallsFxPreClampedToTheFloatRange) {
    // Dividing by maxUV turns i_uv into a 0 to 1 coordinate: 0.25 with a maxUV of 0.5 gives 0.5.
    // The head declares no inertiaField, unlike the effect body's.
    EXPECT_EQ(fx::AssemblePreBody(kPassEffect, library),
              std::string("#define FX_PRE 1\n"
                          "vec2 fxUV;\n"
                          "vec2 fxUV0;\n"
                          "uniform sampler2D revealField;\n") +
                  safeMath + "\nfloat lib(vec2 p) { return fxSqrt(p.x) + i_uv.x; }\n" +
                  kPassEffectGuarded +
                  "\nvoid main() { fragColor = clamp( fxPre( i_uv / maxUV ), vec4( -65000.0 ), "
                  "vec4( 65000.0 ) ); }\n");
}

// Differs from the pre body in its define, the function called and the lower bound: -0.5 is stored
// as 0 here but passes through the pre clamp.
TEST_F(EffectShaderAssemblyTest, StateBodyCallsFxStateWithoutNegativeMemory) {
    EXPECT_EQ(fx::AssembleStateBody(kPassEffect, library),
              std::string("#define FX_STATE 1\n"
                          "vec2 fxUV;\n"
                          "vec2 fxUV0;\n"
                          "uniform sampler2D revealField;\n") +
                  safeMath + "\nfloat lib(vec2 p) { return fxSqrt(p.x) + i_uv.x; }\n" +
                  kPassEffectGuarded +
                  "\nvoid main() { fragColor = clamp( fxState( i_uv / maxUV ), vec4( 0.0 ), "
                  "vec4( 65000.0 ) ); }\n");
}

} // namespace
