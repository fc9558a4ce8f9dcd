// The framework parameters as a frame reads them: each by its host entry's rule, the defaults
// from the table that declares them, and what a frame reads for a parameter the effect lacks.
#include "frame/FrameSettings.h"
#include "FXBase.h"
#include "FrameworkParams.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// The value cases below expect a non-finite number to be replaced by the declared default, not
// clamped: Infinity for Inertia reads 1.0, although the range ends at 2.0.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// An effect of the family with every framework parameter, full frame by default.
class FrameworkEffect : public FXBase {
public:
    // The parameters are declared during construction, so an instance can go straight to Resolve.
    // None of the tests here starts the effect on GL.
    FrameworkEffect() {
        SetupEffect("void main() { fragColor = texture(inputTexture, i_uv); }\n",
                    fx::Relighting::Studio3D, fx::MaterialRow::Fragment,
                    fx::ScopePreset::FullFrameAlpha);
    }
};

using fx::Setting;

// No host value is set between construction and Read, so each number must come from the
// parameter's declaration. Resolve has to run first, because it ties the reader to this effect;
// Read takes no effect of its own.
TEST(FrameSettingsReaderTest, FrameworkEffectReadsTheDefaultsItDeclares) {
    const FrameworkEffect effect;
    fx::FrameSettingsReader reader;
    reader.Resolve(effect);
    const fx::FrameSettings settings = reader.Read();

    EXPECT_EQ(settings.motionMode, fx::MotionMode::NoMotion);
    EXPECT_FLOAT_EQ(settings.motion, 1.0f);
    EXPECT_FLOAT_EQ(settings.motionSens, 0.6f);
    EXPECT_FLOAT_EQ(settings.motionDecay, 0.92f);
    EXPECT_FLOAT_EQ(settings.studio3D, 0.0f);
    EXPECT_FLOAT_EQ(settings.debris, 0.35f);
    EXPECT_FLOAT_EQ(settings.collide, 1.0f);
    EXPECT_FLOAT_EQ(settings.ground, 1.0f);
    EXPECT_EQ(settings.material, fx::MaterialChoice{fx::MaterialChoice::Kind::None});
    EXPECT_FLOAT_EQ(settings.edgeSmooth, 0.8f);
    EXPECT_FLOAT_EQ(settings.inertia, 1.0f);
    EXPECT_EQ(settings.scope, fx::Scope::FullFrame);
    EXPECT_EQ(settings.maskSource, fx::MaskSource::Alpha);
    EXPECT_FLOAT_EQ(settings.lumaKey, 0.12f);
    EXPECT_EQ(settings.renderScale, fx::RenderScaleChoice::Auto);
    // The effect has no Volume_3D of its own.
    EXPECT_FALSE(settings.Declared(Setting::Volume3D));
    // Together with the Volume_3D check this covers both answers of Declared: a reader that marked
    // every setting, or none, would fail one of the two.
    EXPECT_TRUE(settings.Declared(Setting::Inertia));
}

// The fallbacks differ from the declared defaults of the test above: inertia reads 0 instead of 1
// and debris 0 instead of 0.35, so a feature without its parameter is off rather than at its usual
// strength. Motion decay falls back to 0.9, not 0.92.
TEST(FrameSettingsReaderTest, EffectWithoutTheParametersReadsTheirFeaturesOff) {
    const ffglqs::Effect effect(false);
    fx::FrameSettingsReader reader;
    reader.Resolve(effect);
    const fx::FrameSettings settings = reader.Read();

    // The other fields still hold plain numbers, so this set is what tells a fallback of 0 from a
    // 0 the host chose.
    EXPECT_TRUE(settings.declared.none());
    EXPECT_FLOAT_EQ(settings.inertia, 0.0f);
    EXPECT_FLOAT_EQ(settings.debris, 0.0f);
    EXPECT_EQ(settings.material, fx::MaterialChoice{fx::MaterialChoice::Kind::None});
    EXPECT_EQ(settings.motionMode, fx::MotionMode::NoMotion);
    // An effect keeping its own motion logic may have no Motion_Decay.
    EXPECT_FLOAT_EQ(settings.motionDecay, 0.9f);
}

// One number as the host sends it and the number a frame should read. The parameter's name and the
// setting must mean the same parameter: the value is written through the first and read back
// through the second.
struct HostValue {
    const char* name;
    std::string_view parameter;
    float value;
    Setting setting;
    float expected;
};

// GoogleTest prints a failing case through this operator; without it the struct would be dumped as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const HostValue& c) {
    return out << c.name;
}

class FrameSettingsValueTest : public ::testing::TestWithParam<HostValue> {};

// Set after the reader found the parameters, as a host sets them between frames; the uniform of
// the parameter's name gets the same number.
TEST_P(FrameSettingsValueTest, ValueTheFrameReads) {
    const HostValue& c = GetParam();
    FrameworkEffect effect;
    fx::FrameSettingsReader reader;
    reader.Resolve(effect);

    // The result of FindParam is dereferenced unchecked, so each case must name a parameter that
    // FrameworkEffect declares.
    effect.FindParam(c.parameter)->SetHostValue(c.value);

    // Value gives options as floats too, which is why an element index is expected as 1.0f here.
    // The enum fields are covered by FrameSettingsChoiceTest.
    EXPECT_FLOAT_EQ(reader.Read().Value(c.setting), c.expected);
}

namespace param = fx::param;

INSTANTIATE_TEST_SUITE_P(
    Values, FrameSettingsValueTest,
    ::testing::Values(
        HostValue{"InRange", param::LumaKey, 0.3f, Setting::LumaKey, 0.3f},
        HostValue{"AboveTheRange", param::LumaKey, 1.7f, Setting::LumaKey, 1.0f},
        HostValue{"BelowTheRange", param::EdgeSmooth, -0.3f, Setting::EdgeSmooth, 0.0f},
        HostValue{"InertiaAboveItsRange", param::Inertia, 5.0f, Setting::Inertia, 2.0f},
        HostValue{"DecayAboveItsRange", param::MotionDecay, 1.5f, Setting::MotionDecay, 0.99f},
        // Not a finite number: the default the host was told.
        HostValue{"NotANumber", param::LumaKey, NaN, Setting::LumaKey, 0.12f},
        HostValue{"DebrisNotANumber", param::Debris, NaN, Setting::Debris, 0.35f},
        HostValue{"SensitivityNotANumber", param::MotionSens, NaN, Setting::MotionSens, 0.6f},
        HostValue{"Infinite", param::Inertia, Infinity, Setting::Inertia, 1.0f},
        HostValue{"MinusInfinite", param::Inertia, -Infinity, Setting::Inertia, 1.0f},
        // Options: the index of the element selected, whose label the host shows.
        HostValue{"OptionBetweenElements", param::RenderScale, 1.7f, Setting::RenderScale, 1.0f},
        HostValue{"MaterialBetweenElements", param::Material, 1.5f, Setting::Material, 1.0f},
        HostValue{"MaskSourceBetweenElements", param::MaskSource, 0.7f, Setting::MaskSource, 0.0f},
        HostValue{"OptionPastItsElements", param::Scope, 5.0f, Setting::Scope, 0.0f},
        HostValue{"OptionNotANumber", param::Scope, NaN, Setting::Scope, 0.0f}),
    [](const ::testing::TestParamInfo<HostValue>& info) { return std::string(info.param.name); });

// The settings checked here have different enum types, so each case brings a predicate instead of
// an expected value.
struct HostChoice {
    const char* name;
    std::string_view parameter;
    float value;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    bool (*holds)(const fx::FrameSettings& settings);
};

std::ostream& operator<<(std::ostream& out, const HostChoice& c) {
    return out << c.name;
}

class FrameSettingsChoiceTest : public ::testing::TestWithParam<HostChoice> {};

TEST_P(FrameSettingsChoiceTest, ChoiceTheFrameReads) {
    const HostChoice& c = GetParam();
    FrameworkEffect effect;
    fx::FrameSettingsReader reader;
    reader.Resolve(effect);

    effect.FindParam(c.parameter)->SetHostValue(c.value);

    EXPECT_TRUE(c.holds(reader.Read()));
}

using fx::FrameSettings;

// Each case picks something other than the default that FrameworkEffect declares, so a reader that
// ignored the host's value would fail.
INSTANTIATE_TEST_SUITE_P(
    Choices, FrameSettingsChoiceTest,
    ::testing::Values(HostChoice{"Scope", param::Scope, 1.0f,
                                 [](const FrameSettings& s) {
                                     return s.scope == fx::Scope::Person;
                                 }},
                      HostChoice{"MaskSource", param::MaskSource, 1.0f,
                                 [](const FrameSettings& s) {
                                     return s.maskSource == fx::MaskSource::LumaKey;
                                 }},
                      HostChoice{"MotionMode", param::MotionMode, 1.9f,
                                 [](const FrameSettings& s) {
                                     // 1.9 drops to element 1; rounding would have asked for
                                     // element 2.
                                     return s.motionMode == fx::MotionMode::Motion;
                                 }},
                      HostChoice{"RenderScale", param::RenderScale, 3.0f,
                                 [](const FrameSettings& s) {
                                     return s.renderScale == fx::RenderScaleChoice::Half;
                                 }},
                      HostChoice{"Material", param::Material, 4.0f,
                                 [](const FrameSettings& s) {
                                     // None and Auto come before the rows in the option, so
                                     // element 4 is the third row.
                                     return s.material ==
                                            fx::MaterialChoice{fx::MaterialChoice::Kind::Row,
                                                               fx::MaterialRow::LeafPaper};
                                 }}),
    [](const ::testing::TestParamInfo<HostChoice>& info) { return std::string(info.param.name); });

} // namespace
