// The framework parameters as a frame reads them: the effect's values, held to their ranges, and
// the fallbacks where a parameter is missing or its value is not a number.
#include "frame/FrameSettings.h"
#include "FXBase.h"
#include "FrameworkParams.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string_view>

namespace {

// Reads the framework parameters through a settings reader and checks what a frame gets from them.
// The reader is first resolved against an effect and then read without it, so values set in
// between must show up in the next read. Two tests compare whole settings, one for an effect that
// lacks the parameters and one for an effect with their defaults. The two tables then set a single
// parameter each: one checks numbers and their ranges, the other checks options through a
// predicate.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// Kept apart from NaN because a range clamp alone would turn infinity into the upper bound instead
// of the fallback.
constexpr float Infinity = std::numeric_limits<float>::infinity();

// An effect of the family with every framework parameter, full frame by default.
class FrameworkEffect : public FXBase {
public:
    // The setup call registers the parameters that the tests look up by name. The FullFrameAlpha
    // preset is why the default scope below is FullFrame, while the fallback without parameters is
    // Person.
    FrameworkEffect() {
        SetupEffect("void main() { fragColor = texture(inputTexture, i_uv); }\n",
                    fx::Relighting::Studio3D, fx::MaterialRow::Fragment,
                    fx::ScopePreset::FullFrameAlpha);
    }
};

// Compares field by field, floats within a few units in the last place and choices exactly. The
// checks are EXPECT, so one run reports every field that differs. A field added to the settings
// goes unchecked until it gets a line here.
void ExpectSettings(const fx::FrameSettings& actual, const fx::FrameSettings& expected) {
    EXPECT_FLOAT_EQ(actual.maskSource, expected.maskSource);
    EXPECT_EQ(actual.scope, expected.scope);
    EXPECT_FLOAT_EQ(actual.lumaKey, expected.lumaKey);
    EXPECT_EQ(actual.renderScale, expected.renderScale);
    EXPECT_FLOAT_EQ(actual.edgeSmooth, expected.edgeSmooth);
    EXPECT_EQ(actual.motionMode, expected.motionMode);
    EXPECT_FLOAT_EQ(actual.motion, expected.motion);
    EXPECT_FLOAT_EQ(actual.revealSens, expected.revealSens);
    EXPECT_FLOAT_EQ(actual.revealDecay, expected.revealDecay);
    EXPECT_FLOAT_EQ(actual.motionSens, expected.motionSens);
    EXPECT_FLOAT_EQ(actual.motionDecay, expected.motionDecay);
    EXPECT_FLOAT_EQ(actual.inertia, expected.inertia);
    EXPECT_FLOAT_EQ(actual.debris, expected.debris);
    EXPECT_EQ(actual.material, expected.material);
    EXPECT_FLOAT_EQ(actual.collide, expected.collide);
    EXPECT_FLOAT_EQ(actual.ground, expected.ground);
}

// A plain effect has none of the framework parameters, so each setting comes from the reader's own
// fallback. Four of them differ from the defaults in the next test: scope, motionSens, motionDecay
// and debris. Mixing up the two sources would therefore fail one of the tests.
TEST(FrameSettingsReaderTest, EffectWithoutFrameworkParametersReadsEveryFallback) {
    const ffglqs::Effect effect(false);
    fx::FrameSettingsReader reader;
    reader.Resolve(effect);

    fx::FrameSettings expected;
    expected.maskSource = 0.0f;
    expected.scope = fx::Scope::Person;
    expected.lumaKey = 0.12f;
    expected.renderScale = fx::RenderScaleChoice::Auto;
    expected.edgeSmooth = 0.8f;
    expected.motionMode = fx::MotionMode::NoMotion;
    expected.motion = 1.0f;
    expected.revealSens = 0.6f;
    expected.revealDecay = 0.92f;
    // Lower than revealSens, although both settings come from the same parameter when it exists:
    // each has a fallback of its own.
    expected.motionSens = 0.5f;
    expected.motionDecay = 0.9f;
    expected.inertia = 1.0f;
    // Without the parameter there is no debris, whereas an effect that has it starts at 0.35.
    expected.debris = 0.0f;
    expected.material = fx::MaterialChoice{fx::MaterialChoice::Kind::None};
    expected.collide = 1.0f;
    expected.ground = 1.0f;
    ExpectSettings(reader.Read(), expected);
}

TEST(FrameSettingsReaderTest, FrameworkEffectReadsItsDefaults) {
    const FrameworkEffect effect;
    fx::FrameSettingsReader reader;
    reader.Resolve(effect);

    fx::FrameSettings expected;
    expected.maskSource = 0.0f;
    expected.scope = fx::Scope::FullFrame;
    expected.lumaKey = 0.12f;
    expected.renderScale = fx::RenderScaleChoice::Auto;
    expected.edgeSmooth = 0.8f;
    expected.motionMode = fx::MotionMode::NoMotion;
    expected.motion = 1.0f;
    expected.revealSens = 0.6f;
    expected.revealDecay = 0.92f;
    // Equal to revealSens here, since both read the one Motion_Sens default; the 0.5 fallback must
    // not appear.
    expected.motionSens = 0.6f;
    expected.motionDecay = 0.92f;
    expected.inertia = 1.0f;
    expected.debris = 0.35f;
    expected.material = fx::MaterialChoice{fx::MaterialChoice::Kind::None};
    expected.collide = 1.0f;
    expected.ground = 1.0f;
    ExpectSettings(reader.Read(), expected);
}

// One host value and the single float setting it should end up in. The pointer to member lets one
// test body check a different field in each row.
struct HostValue {
    const char* name;
    std::string_view parameter;
    float value;
    float fx::FrameSettings::*setting;
    float expected;
};

std::ostream& operator<<(std::ostream& out, const HostValue& c) {
    return out << c.name;
}

class FrameSettingsValueTest : public ::testing::TestWithParam<HostValue> {};

// Set after the reader found the parameters, as a host sets them between frames.
TEST_P(FrameSettingsValueTest, ValueTheFrameReads) {
    const HostValue& c = GetParam();
    FrameworkEffect effect;
    fx::FrameSettingsReader reader;
    // Must come before the read, which takes no effect and relies on what was resolved here. The
    // effect is declared first, so it outlives the reader.
    reader.Resolve(effect);

    // The result is used directly, so a row may only name a parameter that FrameworkEffect
    // registers.
    effect.FindParam(c.parameter)->SetHostValue(c.value);

    // The member pointer binds more loosely than the call and the dot, so this picks the field
    // c.setting out of the settings just read.
    EXPECT_FLOAT_EQ(reader.Read().*c.setting, c.expected);
}

using fx::FrameSettings;
namespace param = fx::param;

// Finite values are held to the range of their parameter: 1.7 becomes 1, -0.3 becomes 0, an
// inertia of 5 becomes 2 and a decay of 1.5 becomes 0.99. Values that are not finite take the
// fallback instead, so infinite inertia reads as 1 and not as the upper bound 2. In the first row
// 0.3 differs from the default 0.12, which proves that the host's value arrived.
INSTANTIATE_TEST_SUITE_P(
    Values, FrameSettingsValueTest,
    ::testing::Values(
        HostValue{"InRange", param::LumaKey, 0.3f, &FrameSettings::lumaKey, 0.3f},
        HostValue{"AboveTheRange", param::LumaKey, 1.7f, &FrameSettings::lumaKey, 1.0f},
        HostValue{"BelowTheRange", param::EdgeSmooth, -0.3f, &FrameSettings::edgeSmooth, 0.0f},
        HostValue{"InertiaAboveItsRange", param::Inertia, 5.0f, &FrameSettings::inertia, 2.0f},
        HostValue{"DecayAboveItsRange", param::MotionDecay, 1.5f, &FrameSettings::motionDecay,
                  0.99f},
        HostValue{"NotANumber", param::LumaKey, NaN, &FrameSettings::lumaKey, 0.12f},
        HostValue{"Infinite", param::Inertia, Infinity, &FrameSettings::inertia, 1.0f},
        HostValue{"MinusInfinite", param::Inertia, -Infinity, &FrameSettings::inertia, 1.0f},
        // The two motion passes fall back differently.
        HostValue{"SensitivityNotANumberForTheReveal", param::MotionSens, NaN,
                  &FrameSettings::revealSens, 0.6f},
        HostValue{"SensitivityNotANumberForTheMotionField", param::MotionSens, NaN,
                  &FrameSettings::motionSens, 0.5f},
        // The mask pass rounds Mask_Source itself, so it gets the host's value as it is.
        HostValue{"MaskSourceUnrounded", param::MaskSource, 0.7f, &FrameSettings::maskSource,
                  0.7f}),
    [](const ::testing::TestParamInfo<HostValue>& info) { return std::string(info.param.name); });

// The choices are of different types, so each row brings a predicate instead of an expected value.
// Its lambdas must capture nothing, or they would not convert to a function pointer.
struct HostChoice {
    const char* name;
    std::string_view parameter;
    float value;
    bool (*holds)(const FrameSettings& settings);
};

std::ostream& operator<<(std::ostream& out, const HostChoice& c) {
    return out << c.name;
}

class FrameSettingsChoiceTest : public ::testing::TestWithParam<HostChoice> {};

// Each option is read into its choice; the thresholds themselves are FrameworkOptionsTest's.
TEST_P(FrameSettingsChoiceTest, ChoiceTheFrameReads) {
    const HostChoice& c = GetParam();
    FrameworkEffect effect;
    fx::FrameSettingsReader reader;
    reader.Resolve(effect);

    effect.FindParam(c.parameter)->SetHostValue(c.value);

    // A failure only says that the predicate was false; the printed case name tells which choice
    // it was.
    EXPECT_TRUE(c.holds(reader.Read()));
}

// The first four rows pick something other than the default, so a parameter that was never read
// would fail them. The last row expects Auto, which is also the default, so it only shows that NaN
// selects no other scale.
INSTANTIATE_TEST_SUITE_P(
    Choices, FrameSettingsChoiceTest,
    ::testing::Values(HostChoice{"Scope", param::Scope, 1.0f,
                                 [](const FrameSettings& s) {
                                     return s.scope == fx::Scope::Person;
                                 }},
                      HostChoice{"MotionMode", param::MotionMode, 1.0f,
                                 [](const FrameSettings& s) {
                                     return s.motionMode == fx::MotionMode::Motion;
                                 }},
                      HostChoice{"RenderScale", param::RenderScale, 3.0f,
                                 [](const FrameSettings& s) {
                                     return s.renderScale == fx::RenderScaleChoice::Half;
                                 }},
                      HostChoice{"Material", param::Material, 4.0f,
                                 [](const FrameSettings& s) {
                                     // Compares kind and row together: index 4 must be an explicit
                                     // row, not Auto that happens to land on the same material.
                                     return s.material ==
                                            fx::MaterialChoice{fx::MaterialChoice::Kind::Row,
                                                               fx::MaterialRow::LeafPaper};
                                 }},
                      // An option turns a value that is not an index into its first choice: Auto.
                      HostChoice{"OptionNotANumber", param::RenderScale, NaN,
                                 [](const FrameSettings& s) {
                                     return s.renderScale == fx::RenderScaleChoice::Auto;
                                 }}),
    [](const ::testing::TestParamInfo<HostChoice>& info) { return std::string(info.param.name); });

} // namespace
