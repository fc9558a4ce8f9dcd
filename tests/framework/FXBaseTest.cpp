/*
 * Checks, without a GL context, what an effect built on FXBase holds once it is constructed: its
 * parameter list, its configuration and the shader bodies assembled from its source. Most cases
 * describe an effect with an EffectSetup and build a TestEffect from it, which adds the effect's
 * own parameters, runs an optional callback for the enable calls and then calls SetupEffect. That
 * order matters, because what SetupEffect adds and writes depends on the parameters and passes
 * already there. The cases then read the result through HostParams, Params, Config and
 * FragmentBody. No state is shared between cases beyond constant tables, and each case builds its
 * own effect.
 */
#include "FXBase.h"

#include "pipeline/EffectConfig.h"

#include "FFGLTypes.h"
#include "ParamOption.h"
#include "ParamRange.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Uses main and i_uv, which the body case expects to find renamed, and mentions no inertia or body
// velocity, so generic inertia stays on for it.
const char* const kPlainSource = "void main() { fragColor = texture(inputTexture, i_uv); }\n";

// Cases fill this by position, as in {ownParams, source, makes3D}, so the order of the fields is
// part of its use. New fields belong at the end, with a default.
struct EffectSetup {
    std::vector<std::string> ownParams;
    std::string source = kPlainSource;
    bool makes3D = true;
    int autoMaterial = 0;
    int scopePreset = 0;
};

// FXBase with the configuration calls open to the cases.
class ExposedFXBase : public FXBase {
public:
    using FXBase::EnableBrand;
    using FXBase::EnableHistory;
    using FXBase::EnableMotionField;
    using FXBase::EnablePre;
    using FXBase::EnableState;
};

// An effect as the family writes them: own parameters first, then SetupEffect. Nothing here
// touches GL, so no context is needed.
class TestEffect : public ExposedFXBase {
public:
    using BeforeSetup = std::function<void(TestEffect&)>;

    explicit TestEffect(const EffectSetup& setup, const BeforeSetup& beforeSetup = {}) {
        // Each own parameter is a 0 to 1 range starting at 0.5. They go in before SetupEffect,
        // which puts the framework's parameters after them and leaves out the motion group if it
        // finds a Motion_Sens here.
        for (const std::string& name : setup.ownParams)
            AddParam(ffglqs::ParamRange::Make(name, 0.5f, ValueSpan{0.0f, 1.0f}));
        // An empty callback is skipped. A given one runs before SetupEffect so that, for example,
        // EnableBrand is already in force when the FX_BRAND line is written.
        if (beforeSetup)
            beforeSetup(*this);
        // Casts, so that the cases can give rows and presets outside the enums.
        SetupEffect(setup.source, setup.makes3D ? fx::Relighting::Studio3D : fx::Relighting::None,
                    static_cast<fx::MaterialRow>(setup.autoMaterial),
                    static_cast<fx::ScopePreset>(setup.scopePreset));
    }
};

// The added newline makes the end of the line exact: looking for "#define FX_BRAND 1" does not
// match "#define FX_BRAND 10". The start is not checked, and a last line without a newline is not
// found.
bool HasLine(const std::string& text, const std::string& line) {
    return text.find(line + "\n") != std::string::npos;
}

TEST(FXBaseTest, ConstructorTakesOneInputAndSetsTheDefaultsWithoutParameters) {
    // SetupEffect is not called here, so these are the values of the bare constructor and both
    // parameter lists are still empty.
    const ExposedFXBase effect;
    EXPECT_EQ(effect.MinInputs(), 1);
    EXPECT_EQ(effect.MaxInputs(), 1);
    EXPECT_FALSE(effect.TopLeftOrientationSupported());
    EXPECT_TRUE(effect.Params().empty());
    EXPECT_TRUE(effect.HostParams().empty());

    EXPECT_EQ(effect.Config().autoMaterial, fx::MaterialRow::Fragment);
    EXPECT_FALSE(effect.Config().brandEnabled);
    EXPECT_FALSE(effect.Config().motionFieldEnabled);
    EXPECT_FALSE(effect.Config().ownsMotionParams);
    EXPECT_FALSE(effect.Config().genericInertia);
    EXPECT_FALSE(effect.Config().stateEnabled);
    EXPECT_FLOAT_EQ(effect.Config().stateScale, 1.0f);
    EXPECT_EQ(effect.Config().stateIterations, 1);
    EXPECT_EQ(effect.Config().historyCount, 0);
    EXPECT_FLOAT_EQ(effect.Config().historyScale, 0.5f);
    EXPECT_FLOAT_EQ(effect.Config().historyInterval, 0.1f);
    EXPECT_FALSE(effect.Config().preEnabled);
    EXPECT_FLOAT_EQ(effect.Config().pre.scale, 0.5f);
    EXPECT_DOUBLE_EQ(effect.Config().pre.pixelBudget, 1036800.0);
    EXPECT_EQ(effect.Config().pre.fixedWidth, 0);
    EXPECT_EQ(effect.Config().pre.fixedHeight, 0);
    EXPECT_TRUE(effect.Config().preSource.empty());
    EXPECT_TRUE(effect.Config().stateSource.empty());
}

// One expected framework parameter. Option rows leave low and high at 0, where they are not
// compared, and give labels instead; their defaultValue is the position of the selected label, so
// Scope's 1 means "Person".
struct ParamRow {
    const char* name;
    uint32_t type;
    float low;
    float high;
    float defaultValue;
    std::vector<std::string> labels;
};

// The order counts: the host is given each label's position as its value, so moving a label
// changes what a stored value selects.
const std::vector<std::string> kMaterialLabels = {"None",       "Auto",   "Fragment",  "Solid",
                                                  "Leaf Paper", "Water",  "Viscous",   "Gas Fire",
                                                  "Light",      "Sparks", "Sand Dust", "Digital"};

// What the host sees after an effect's own parameters, with scope preset 0 and makes3D.
const std::vector<ParamRow> kFrameworkTable = {
    {"Motion_Mode", FF_TYPE_OPTION, 0, 0, 0, {"No Motion", "Motion"}},
    {"Motion", FF_TYPE_STANDARD, 0, 1, 1.0f, {}},
    {"Motion_Sens", FF_TYPE_STANDARD, 0, 1, 0.6f, {}},
    {"Motion_Decay", FF_TYPE_STANDARD, 0, 0.99f, 0.92f, {}},
    {"Studio_3D", FF_TYPE_STANDARD, 0, 1, 0.0f, {}},
    {"Debris", FF_TYPE_STANDARD, 0, 1, 0.35f, {}},
    {"Collide", FF_TYPE_STANDARD, 0, 1, 1.0f, {}},
    {"Ground", FF_TYPE_STANDARD, 0, 1, 1.0f, {}},
    {"Material", FF_TYPE_OPTION, 0, 0, 0, kMaterialLabels},
    {"Edge_Smooth", FF_TYPE_STANDARD, 0, 1, 0.8f, {}},
    {"Inertia", FF_TYPE_STANDARD, 0, 2, 1.0f, {}},
    {"Scope", FF_TYPE_OPTION, 0, 0, 1, {"Full Frame", "Person"}},
    {"Mask_Source", FF_TYPE_OPTION, 0, 0, 0, {"Alpha (KorvoAlpha)", "Luma Key"}},
    {"Luma_Key", FF_TYPE_STANDARD, 0, 1, 0.12f, {}},
    {"Render_Scale", FF_TYPE_OPTION, 0, 0, 0, {"Auto", "Full", "75%", "50%"}},
};

TEST(FXBaseTest, FrameworkParametersFollowTheEffectsOwnAsTheHostSeesThem) {
    const TestEffect effect({{"Lines", "Angle"}});
    const std::vector<HostParamEntry>& entries = effect.HostParams();
    // Two own parameters and 15 table rows make 17 entries. Stopping here on a mismatch keeps the
    // indexing below within bounds.
    ASSERT_EQ(entries.size(), 2 + kFrameworkTable.size());
    ASSERT_EQ(effect.Params().size(), entries.size());
    EXPECT_EQ(entries[0].name, "Lines");
    EXPECT_EQ(entries[1].name, "Angle");

    for (size_t row = 0; row < kFrameworkTable.size(); ++row) {
        const ParamRow& expected = kFrameworkTable[row];
        // Row r of the table sits at host index 2 + r; Material, row 8, is therefore entry 10.
        const HostParamEntry& entry = entries[2 + row];
        SCOPED_TRACE(expected.name);
        EXPECT_EQ(entry.index, 2 + row);
        EXPECT_EQ(entry.name, expected.name);
        EXPECT_EQ(entry.type, expected.type);
        // Defaults are in the parameter's own units and not scaled to 0 to 1: Motion_Decay gives
        // 0.92 although its range ends at 0.99, and Inertia gives 1 in a range of 0 to 2.
        EXPECT_FLOAT_EQ(entry.defaultValue, expected.defaultValue);
        EXPECT_FLOAT_EQ(effect.Params()[2 + row]->HostValue(), expected.defaultValue);
        EXPECT_EQ(effect.Params()[2 + row]->Name(), expected.name);

        if (expected.type == FF_TYPE_OPTION) {
            ASSERT_EQ(entry.elements.size(), expected.labels.size());
            for (size_t i = 0; i < expected.labels.size(); ++i) {
                EXPECT_EQ(entry.elements[i].label, expected.labels[i]);
                EXPECT_FLOAT_EQ(entry.elements[i].value, static_cast<float>(i));
            }
            const auto option = effect.FindOptionParam(expected.name);
            ASSERT_NE(option, nullptr);
            EXPECT_EQ(option->SelectedLabel(),
                      expected.labels[static_cast<size_t>(expected.defaultValue)]);
            // The option's own elements all carry 0, unlike the positions 0, 1, 2 and so on in the
            // host's entry. An element's value therefore cannot tell which option is selected; its
            // position or label can.
            for (const ffglqs::OptionElement& element : option->Elements())
                EXPECT_EQ(element.value, 0.0f);
        } else {
            EXPECT_FLOAT_EQ(entry.range.low, expected.low);
            EXPECT_FLOAT_EQ(entry.range.high, expected.high);
            // The cast gives null if the parameter is of another class, so the assertion also
            // checks that the framework made a ParamRange.
            const auto* range =
                dynamic_cast<const ffglqs::ParamRange*>(effect.Params()[2 + row].get());
            ASSERT_NE(range, nullptr);
            EXPECT_FLOAT_EQ(range->Span().low, expected.low);
            EXPECT_FLOAT_EQ(range->Span().high, expected.high);
        }
    }
}

// The expected count starts from the 15 rows of kFrameworkTable. Without makes3D, Studio_3D is
// missing, which leaves 14; with an own Motion_Sens the four motion parameters are missing, which
// leaves 11; with both, 10.
struct MotionCase {
    const char* what;
    std::vector<std::string> ownParams;
    bool makes3D;
    size_t frameworkParams;
    // True when the framework added the motion group, and so false when the effect brings its own
    // Motion_Sens.
    bool ownsMotion;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of the bytes of the struct.
void PrintTo(const MotionCase& test, std::ostream* os) {
    *os << test.what;
}

class FXBaseMotionTest : public ::testing::TestWithParam<MotionCase> {};

TEST_P(FXBaseMotionTest, AddsTheMotionGroupUnlessTheEffectHasItsOwnMotionSens) {
    const MotionCase& test = GetParam();
    const TestEffect effect({test.ownParams, kPlainSource, test.makes3D});
    EXPECT_EQ(effect.Params().size(), test.ownParams.size() + test.frameworkParams);
    EXPECT_EQ(effect.HostParams().size(), effect.Params().size());
    EXPECT_EQ(effect.Config().ownsMotionParams, test.ownsMotion);
    EXPECT_EQ(effect.Config().motionFieldEnabled, test.ownsMotion);
    // Motion_Mode is looked up because Motion_Sens would be found either way, from the framework
    // or from the effect.
    EXPECT_EQ(effect.FindParam("Motion_Mode") != nullptr, test.ownsMotion);
    EXPECT_EQ(effect.FindParam("Studio_3D") != nullptr, test.makes3D);
    EXPECT_TRUE(HasLine(effect.FragmentBody(),
                        std::string("#define FX_MOTION_REVEAL ") + (test.ownsMotion ? "1" : "0")));
    EXPECT_TRUE(HasLine(effect.FragmentBody(),
                        std::string("#define FX_MAKE_3D ") + (test.makes3D ? "1" : "0")));
}

// The last three cases show that only the exact name counts: another letter case, a longer name or
// a shorter one leaves the framework's group in place. The names also become test names, so they
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Effects, FXBaseMotionTest,
    ::testing::Values(MotionCase{"NoParams3D", {}, true, 15, true},
                      MotionCase{"NoParamsFlat", {}, false, 14, true},
                      MotionCase{"OwnParams3D", {"Lines", "Mix"}, true, 15, true},
                      MotionCase{
                          "OwnMotionSens3D", {"Lines", "Motion_Sens", "Mix"}, true, 11, false},
                      MotionCase{"OwnMotionSensFlat", {"Motion_Sens"}, false, 10, false},
                      MotionCase{"OtherLetterCase", {"motion_sens"}, true, 15, true},
                      MotionCase{"LongerName", {"Motion_Sens2"}, true, 15, true},
                      MotionCase{"ShorterName", {"Motion_Sen"}, true, 15, true}),
    [](const ::testing::TestParamInfo<MotionCase>& info) { return info.param.what; });

TEST(FXBaseTest, OwnMotionSensLeavesTheMotionFieldAsTheEffectSetIt) {
    // The "OwnMotionSens" cases above show the field staying off when the effect does not ask for
    // it; here the effect turns it on first and SetupEffect must not turn it off again.
    const TestEffect effect({{"Motion_Sens"}}, [](TestEffect& self) { self.EnableMotionField(); });
    EXPECT_TRUE(effect.Config().motionFieldEnabled);
    EXPECT_FALSE(effect.Config().ownsMotionParams);
}

class FXBaseAutoMaterialTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(FXBaseAutoMaterialTest, IsClampedToTheMaterialRows) {
    EffectSetup setup;
    setup.autoMaterial = GetParam().first;
    // The temporary effect lives until the end of the full expression, so reading its
    // configuration here is valid.
    EXPECT_EQ(static_cast<int>(TestEffect(setup).Config().autoMaterial), GetParam().second);
}

// Rows run from 0 to 9: -3 is raised to 0 and 12 is cut to 9, while 0, 2 and 9 pass unchanged.
INSTANTIATE_TEST_SUITE_P(Rows, FXBaseAutoMaterialTest,
                         ::testing::Values(std::pair{-3, 0}, std::pair{0, 0}, std::pair{2, 2},
                                           std::pair{9, 9}, std::pair{12, 9}));

struct InertiaCase {
    const char* what;
    const char* source;
    bool genericInertia;
};

void PrintTo(const InertiaCase& test, std::ostream* os) {
    *os << test.what;
}

class FXBaseInertiaTest : public ::testing::TestWithParam<InertiaCase> {};

// The same decision has to show twice, in the configuration and in the define the shader is
// compiled with.
TEST_P(FXBaseInertiaTest, FollowsTheBodyUnlessTheEffectMentionsItsMotion) {
    EffectSetup setup;
    setup.source = GetParam().source;
    const TestEffect effect(setup);
    EXPECT_EQ(effect.Config().genericInertia, GetParam().genericInertia);
    EXPECT_TRUE(HasLine(effect.FragmentBody(), std::string("#define FX_GENERIC_INERTIA ") +
                                                   (GetParam().genericInertia ? "1" : "0")));
}

// The choice follows the source's text and not its meaning. Lower-case "inertia" switches the
// generic version off even inside a comment or as part of inertiaD, as does bodyVel, while the
// capitalised uniform Inertia does not.
INSTANTIATE_TEST_SUITE_P(
    Sources, FXBaseInertiaTest,
    ::testing::Values(
        InertiaCase{"Plain", kPlainSource, true},
        InertiaCase{"CapitalInertiaUniform", "void main() { fragColor = vec4(Inertia); }", true},
        InertiaCase{"InertiaInAComment", "// no inertia here\nvoid main() {}", false},
        InertiaCase{"InertiaDisplacement", "void main() { vec2 d = inertiaD(i_uv); }", false},
        InertiaCase{"BodyVelocity", "void main() { vec2 v = bodyVel(i_uv); }", false}),
    [](const ::testing::TestParamInfo<InertiaCase>& info) { return info.param.what; });

struct ScopeCase {
    int preset;
    const char* scope;
    const char* maskSource;
};

// This suite has no name generator, so its tests are numbered; the printed preset tells which one
// failed.
void PrintTo(const ScopeCase& test, std::ostream* os) {
    *os << "preset " << test.preset;
}

class FXBaseScopeTest : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(FXBaseScopeTest, PresetChoosesTheScopeAndMaskDefaults) {
    EffectSetup setup;
    setup.scopePreset = GetParam().preset;
    const TestEffect effect(setup);
    const auto scope = effect.FindOptionParam("Scope");
    const auto maskSource = effect.FindOptionParam("Mask_Source");
    ASSERT_NE(scope, nullptr);
    ASSERT_NE(maskSource, nullptr);
    EXPECT_EQ(scope->SelectedLabel(), GetParam().scope);
    EXPECT_EQ(maskSource->SelectedLabel(), GetParam().maskSource);
}

// Preset 1 changes only the mask source and preset 2 only the scope. Values outside the presets,
// here 7 and -1, give the same defaults as preset 0.
INSTANTIATE_TEST_SUITE_P(Presets, FXBaseScopeTest,
                         ::testing::Values(ScopeCase{0, "Person", "Alpha (KorvoAlpha)"},
                                           ScopeCase{1, "Person", "Luma Key"},
                                           ScopeCase{2, "Full Frame", "Alpha (KorvoAlpha)"},
                                           ScopeCase{7, "Person", "Alpha (KorvoAlpha)"},
                                           ScopeCase{-1, "Person", "Alpha (KorvoAlpha)"}));

TEST(FXBaseTest, DisplayNamesShowEveryUnderscoreAsASpaceWithoutNotifying) {
    const TestEffect effect({{"Lines", "Volume_3D", "Edge_Glow_Size"}});
    const std::vector<HostParamEntry>& entries = effect.HostParams();
    EXPECT_EQ(entries[0].displayName, "Lines");
    EXPECT_EQ(entries[1].displayName, "Volume 3D");
    EXPECT_EQ(entries[2].displayName, "Edge Glow Size");
    // Only the display name changes; lookups still need the name with its underscores.
    EXPECT_EQ(effect.FindParam("Edge_Glow_Size")->Name(), "Edge_Glow_Size");
    // This goes past the three own parameters to the framework's, so Motion_Mode must show as
    // "Motion Mode". Change flags of 0 mean that setting the names left no change marked for the
    // host.
    for (const HostParamEntry& entry : entries) {
        std::string shown = entry.name;
        std::replace(shown.begin(), shown.end(), '_', ' ');
        EXPECT_EQ(entry.displayName, shown);
        EXPECT_EQ(entry.changeFlags, 0u) << entry.name;
    }
}

TEST(FXBaseTest, EffectBodyGoesToTheToolkitAndPassBodiesOnlyWhenEnabled) {
    const TestEffect effect(EffectSetup{});
    const std::string& body = effect.FragmentBody();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It fixes the order of the four defines and their place ahead of the code that may depend on
    // them.
    EXPECT_EQ(body.rfind("#define FX_GENERIC_INERTIA 1\n#define FX_MAKE_3D 1\n"
                         "#define FX_MOTION_REVEAL 1\n#define FX_BRAND 0\n",
                         0),
              0u);
    // The effect's main has become fxMainKorvo and its i_uv has become fxUV.
    EXPECT_NE(body.find("void fxMainKorvo() { fragColor = texture(inputTexture, fxUV); }"),
              std::string::npos);
    EXPECT_TRUE(effect.Config().preSource.empty());
    EXPECT_TRUE(effect.Config().stateSource.empty());
}

TEST(FXBaseTest, EnabledPassesAndBrandShapeTheBodies) {
    const TestEffect effect(EffectSetup{}, [](TestEffect& self) {
        self.EnableBrand();
        self.EnablePre();
        self.EnableState();
    });
    EXPECT_TRUE(HasLine(effect.FragmentBody(), "#define FX_BRAND 1"));
    EXPECT_EQ(effect.Config().preSource.rfind("#define FX_PRE 1\n", 0), 0u);
    EXPECT_EQ(effect.Config().stateSource.rfind("#define FX_STATE 1\n", 0), 0u);
    // In the pre body the effect's main goes by another name than in the effect body, where it is
    // fxMainKorvo.
    EXPECT_NE(effect.Config().preSource.find("void fxUnusedMainKorvo()"), std::string::npos);
    EXPECT_NE(effect.Config().stateSource.find("fxState( i_uv / maxUV )"), std::string::npos);
}

// Every argument differs from the default checked in the constructor case, so a setting that is
// dropped or stored in the wrong field shows up.
TEST(FXBaseTest, EnableOperationsTurnTheirPassOnWithTheirSettings) {
    const TestEffect effect(EffectSetup{}, [](TestEffect& self) {
        self.EnableState(0.25f, 3);
        self.EnableHistory(2, 0.75f, 0.2f);
        self.EnablePre(0.4f, 500000.0, 64, 1);
    });
    EXPECT_TRUE(effect.Config().stateEnabled);
    EXPECT_FLOAT_EQ(effect.Config().stateScale, 0.25f);
    EXPECT_EQ(effect.Config().stateIterations, 3);
    EXPECT_EQ(effect.Config().historyCount, 2);
    EXPECT_FLOAT_EQ(effect.Config().historyScale, 0.75f);
    EXPECT_FLOAT_EQ(effect.Config().historyInterval, 0.2f);
    EXPECT_TRUE(effect.Config().preEnabled);
    EXPECT_FLOAT_EQ(effect.Config().pre.scale, 0.4f);
    EXPECT_DOUBLE_EQ(effect.Config().pre.pixelBudget, 500000.0);
    EXPECT_EQ(effect.Config().pre.fixedWidth, 64);
    EXPECT_EQ(effect.Config().pre.fixedHeight, 1);
}

// The pipeline has four history slots and samplers; a history is on with at least one.
TEST(FXBaseTest, HistoryCountStaysWithinTheFourSlots) {
    // The count is returned by value, so it outlives the temporary effect it is read from.
    const auto countAfter = [](int requested) {
        return TestEffect(EffectSetup{},
                          [requested](TestEffect& self) { self.EnableHistory(requested); })
            .Config()
            .historyCount;
    };
    EXPECT_EQ(countAfter(9), 4);
    EXPECT_EQ(countAfter(4), 4);
    EXPECT_EQ(countAfter(1), 1);
    // Asking for 0 still gives one slot, so EnableHistory cannot turn history off; a count of 0
    // comes from not calling it.
    EXPECT_EQ(countAfter(0), 1);
    EXPECT_EQ(countAfter(-2), 1);
}

} // namespace
