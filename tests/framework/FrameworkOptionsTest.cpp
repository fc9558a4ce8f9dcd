// The host's option floats read into the choices the pipeline compares: the thresholds, the
// rounding and what happens to values no label has.
#include "frame/FrameworkOptions.h"
#include "debris/DebrisMaterials.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// Checks how a host's option float turns into a choice, at the thresholds and for values outside
// the labels. Scope, motion mode and render scale each go through one read function, and a
// predicate judges the result. Materials take two steps, from the float to a choice and from the
// choice to a debris material, with the effect's own row filling in for Auto. The options
// deliberately do not share one rounding rule, so the rows pin each rule separately.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The predicate calls the read function itself, so one table can hold options whose choices are of
// different types.
struct ChoiceCase {
    const char* name;
    float value;
    bool (*holds)(float value);
};

std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
    return out << c.name;
}

class FrameworkOptionsTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(FrameworkOptionsTest, ValueReadsAsItsChoice) {
    EXPECT_TRUE(GetParam().holds(GetParam().value));
}

using fx::MotionMode;
using fx::RenderScaleChoice;
using fx::Scope;

// At exactly 0.5 the two switches disagree: scope has already moved to Person, while motion mode
// still reads NoMotion and needs a value above it.
INSTANTIATE_TEST_SUITE_P(
    Choices, FrameworkOptionsTest,
    ::testing::Values(ChoiceCase{"ScopeJustBelowHalfIsFullFrame", 0.4999f,
                                 [](float v) {
                                     return fx::ReadScope(v) == Scope::FullFrame;
                                 }},
                      ChoiceCase{"ScopeHalfIsPerson", 0.5f,
                                 [](float v) {
                                     return fx::ReadScope(v) == Scope::Person;
                                 }},
                      ChoiceCase{"ScopeAboveItsLabelsIsPerson", 5.0f,
                                 [](float v) {
                                     // Values past the last label stay with Person, as only the
                                     // lower threshold matters.
                                     return fx::ReadScope(v) == Scope::Person;
                                 }},
                      ChoiceCase{"MotionModeHalfIsNoMotion", 0.5f,
                                 [](float v) {
                                     return fx::ReadMotionMode(v) == MotionMode::NoMotion;
                                 }},
                      ChoiceCase{"MotionModeJustAboveHalfIsMotion", 0.5001f,
                                 [](float v) {
                                     return fx::ReadMotionMode(v) == MotionMode::Motion;
                                 }},
                      ChoiceCase{"RenderScaleOneIsFull", 1.0f,
                                 [](float v) {
                                     return fx::ReadRenderScaleChoice(v) == RenderScaleChoice::Full;
                                 }},
                      ChoiceCase{"RenderScaleTwoIsThreeQuarters", 2.0f,
                                 [](float v) {
                                     return fx::ReadRenderScaleChoice(v) ==
                                            RenderScaleChoice::ThreeQuarters;
                                 }},
                      ChoiceCase{"RenderScaleThreeIsHalf", 3.0f,
                                 [](float v) {
                                     return fx::ReadRenderScaleChoice(v) == RenderScaleChoice::Half;
                                 }},
                      // Only the exact index counts: nothing rounds to a fixed scale.
                      ChoiceCase{"RenderScaleBetweenIndicesIsAuto", 1.5f,
                                 [](float v) {
                                     // Rounding would make 1.5 into 2, which is ThreeQuarters; the
                                     // exact comparison falls back to Auto.
                                     return fx::ReadRenderScaleChoice(v) == RenderScaleChoice::Auto;
                                 }},
                      ChoiceCase{"RenderScaleUnknownIsAuto", 7.0f,
                                 [](float v) {
                                     // An index past the labels is not held to the last one,
                                     // unlike a material, where 40 gives the last row.
                                     return fx::ReadRenderScaleChoice(v) == RenderScaleChoice::Auto;
                                 }}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

// The row for Auto is Water throughout, and no explicit choice in the table expects Water. That
// name can therefore only come out when the value was read as Auto.
struct MaterialCase {
    const char* name;
    float value;
    fx::MaterialRow autoRow;
    std::string_view material; // empty: no debris
};

std::ostream& operator<<(std::ostream& out, const MaterialCase& c) {
    return out << c.name;
}

class MaterialChoiceTest : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(MaterialChoiceTest, ValueChoosesTheDebrisMaterial) {
    const MaterialCase& c = GetParam();
    // Null is the answer for no debris, so the pointer has to be checked before its name is read.
    const fx::DebrisMaterial* material =
        fx::DebrisMaterialFor(fx::ReadMaterialChoice(c.value), c.autoRow);
    // Rows without debris end here, as the assertion below demands a material.
    if (c.material.empty()) {
        EXPECT_EQ(material, nullptr);
        return;
    }
    // ASSERT leaves the test on null, which keeps the next line from dereferencing it.
    ASSERT_NE(material, nullptr);
    // This is the material's own name, so it can hold a space, as in Leaf Paper, which a test case
    // name cannot.
    EXPECT_EQ(material->name, c.material);
}

using fx::MaterialRow;

// Index 0 is None, 1 is Auto and the explicit rows start at 2 with Fragment. Halves go away from
// zero: 0.5 becomes 1 and 1.5 becomes 2, whereas rounding halves to even would turn 0.5 into None.
// Negative values and NaN give None, and 40 is held to 11, Digital.
INSTANTIATE_TEST_SUITE_P(
    Choices, MaterialChoiceTest,
    ::testing::Values(
        MaterialCase{"None", 0.0f, MaterialRow::Water, ""},
        MaterialCase{"NegativeIsNone", -4.0f, MaterialRow::Water, ""},
        MaterialCase{"NotANumberIsNone", NaN, MaterialRow::Water, ""},
        MaterialCase{"AutoIsTheEffectsRow", 1.0f, MaterialRow::Water, "Water"},
        // The nearest whole choice, halves away from zero.
        MaterialCase{"JustBelowHalfRoundsToNone", 0.49f, MaterialRow::Water, ""},
        MaterialCase{"HalfRoundsToAuto", 0.5f, MaterialRow::Water, "Water"},
        MaterialCase{"OneAndAHalfRoundsToFragment", 1.5f, MaterialRow::Water, "Fragment"},
        MaterialCase{"LeafPaper", 4.0f, MaterialRow::Water, "Leaf Paper"},
        MaterialCase{"Digital", 11.0f, MaterialRow::Water, "Digital"},
        MaterialCase{"AboveTheLabelsIsTheLastRow", 40.0f, MaterialRow::Water, "Digital"}),
    [](const ::testing::TestParamInfo<MaterialCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
