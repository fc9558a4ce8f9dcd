// The framework parameters as a frame reads them: the effect's values, held to their ranges, and
// the fallbacks where a parameter is missing or its value is not a number.
#include "FrameSettings.h"
#include "FXBase.h"
#include "FrameworkParams.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string_view>

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// An effect of the family with every framework parameter, full frame by default.
class FrameworkEffect : public FXBase {
public:
    FrameworkEffect() {
        SetupEffect("void main() { fragColor = texture(inputTexture, i_uv); }\n",
                    fx::Relighting::Studio3D, fx::MaterialRow::Fragment,
                    fx::ScopePreset::FullFrameAlpha);
    }
};

void ExpectSettings(const fx::FrameSettings& actual, const fx::FrameSettings& expected) {
    EXPECT_FLOAT_EQ(actual.maskSource, expected.maskSource);
    EXPECT_FLOAT_EQ(actual.scope, expected.scope);
    EXPECT_FLOAT_EQ(actual.lumaKey, expected.lumaKey);
    EXPECT_FLOAT_EQ(actual.renderScale, expected.renderScale);
    EXPECT_FLOAT_EQ(actual.edgeSmooth, expected.edgeSmooth);
    EXPECT_FLOAT_EQ(actual.motionMode, expected.motionMode);
    EXPECT_FLOAT_EQ(actual.motion, expected.motion);
    EXPECT_FLOAT_EQ(actual.revealSens, expected.revealSens);
    EXPECT_FLOAT_EQ(actual.revealDecay, expected.revealDecay);
    EXPECT_FLOAT_EQ(actual.motionSens, expected.motionSens);
    EXPECT_FLOAT_EQ(actual.motionDecay, expected.motionDecay);
    EXPECT_FLOAT_EQ(actual.inertia, expected.inertia);
}

TEST(FrameSettingsReaderTest, EffectWithoutFrameworkParametersReadsEveryFallback) {
    const ffglqs::Effect effect(false);
    fx::FrameSettingsReader reader;
    reader.Resolve(effect);

    fx::FrameSettings expected;
    expected.maskSource = 0.0f;
    expected.scope = 1.0f;
    expected.lumaKey = 0.12f;
    expected.renderScale = 0.0f;
    expected.edgeSmooth = 0.8f;
    expected.motionMode = 0.0f;
    expected.motion = 1.0f;
    expected.revealSens = 0.6f;
    expected.revealDecay = 0.92f;
    expected.motionSens = 0.5f;
    expected.motionDecay = 0.9f;
    expected.inertia = 1.0f;
    ExpectSettings(reader.Read(), expected);
}

TEST(FrameSettingsReaderTest, FrameworkEffectReadsItsDefaults) {
    const FrameworkEffect effect;
    fx::FrameSettingsReader reader;
    reader.Resolve(effect);

    fx::FrameSettings expected;
    expected.maskSource = 0.0f;
    expected.scope = 0.0f;
    expected.lumaKey = 0.12f;
    expected.renderScale = 0.0f;
    expected.edgeSmooth = 0.8f;
    expected.motionMode = 0.0f;
    expected.motion = 1.0f;
    expected.revealSens = 0.6f;
    expected.revealDecay = 0.92f;
    expected.motionSens = 0.6f;
    expected.motionDecay = 0.92f;
    expected.inertia = 1.0f;
    ExpectSettings(reader.Read(), expected);
}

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
    reader.Resolve(effect);

    effect.FindParam(c.parameter)->SetHostValue(c.value);

    EXPECT_FLOAT_EQ(reader.Read().*c.setting, c.expected);
}

using fx::FrameSettings;
namespace param = fx::param;

INSTANTIATE_TEST_SUITE_P(
    Values, FrameSettingsValueTest,
    ::testing::Values(
        HostValue{"InRange", param::LumaKey, 0.3f, &FrameSettings::lumaKey, 0.3f},
        HostValue{"OptionIndex", param::Scope, 1.0f, &FrameSettings::scope, 1.0f},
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
        // An option turns a value that is not an index into its first choice: Auto.
        HostValue{"OptionNotANumber", param::RenderScale, NaN, &FrameSettings::renderScale, 0.0f}),
    [](const ::testing::TestParamInfo<HostValue>& info) { return std::string(info.param.name); });

} // namespace
