/*
 * Checks how one NAME=VALUE text becomes a setting for a parameter of the sample catalogue.
 * ResolveAssignment splits the text, looks up the name and reads the value by the parameter's
 * type: number, whole number, boolean, option or text. The result carries the parameter's index
 * and either a number or a text, with isText telling which. Anything it cannot resolve raises a
 * SettingError, and the tests check its wording because the user is meant to correct the command
 * from it.
 */
#include "ParameterSetting.h"
#include "SampleCatalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace tooltest {
namespace {

using toolsupport::ParameterSetting;
using toolsupport::ResolveAssignment;
using toolsupport::SettingError;

struct AcceptedCase {
    const char* assignment;
    uint32_t index;
    float value;
};

class AcceptedSettingTest : public ::testing::TestWithParam<AcceptedCase> {};

// Values are compared exactly, since the numbers used here have exact float forms.
TEST_P(AcceptedSettingTest, ResolvesToTheValueTheHostSends) {
    const ParameterSetting setting = ResolveAssignment(SampleCatalogue(), GetParam().assignment);
    EXPECT_EQ(setting.index, GetParam().index);
    EXPECT_FALSE(setting.isText);
    EXPECT_EQ(setting.value, GetParam().value);
}

// For options the typed number is a position, not the value sent: Weight=0 picks the first
// element, whose value is 10. Blanks around the name and the value are dropped, and Count takes
// 3.0 because it is whole even though written with a decimal point.
INSTANTIATE_TEST_SUITE_P(
    Values, AcceptedSettingTest,
    ::testing::Values(
        // Ranges include both ends; values are the parameter's own units.
        AcceptedCase{"Lines=220", SampleLines, 220.0f},
        AcceptedCase{"Lines=30", SampleLines, 30.0f},
        AcceptedCase{"Lines=400", SampleLines, 400.0f},
        AcceptedCase{"Lines=+2.5e2", SampleLines, 250.0f},
        AcceptedCase{" Lines = 220 ", SampleLines, 220.0f},
        AcceptedCase{"Offset=-1", SampleOffset, -1.0f},
        AcceptedCase{"Count=10", SampleCount, 10.0f}, AcceptedCase{"Count=3.0", SampleCount, 3.0f},
        // Booleans by any of the usual words.
        AcceptedCase{"Invert=1", SampleInvert, 1.0f}, AcceptedCase{"Invert=on", SampleInvert, 1.0f},
        AcceptedCase{"Invert=TRUE", SampleInvert, 1.0f},
        AcceptedCase{"Invert=yes", SampleInvert, 1.0f},
        AcceptedCase{"Invert=Off", SampleInvert, 0.0f},
        AcceptedCase{"Invert=false", SampleInvert, 0.0f},
        AcceptedCase{"invert=0", SampleInvert, 0.0f},
        // Options by label (in any case) or element number; the host gets the element's value.
        AcceptedCase{"Render Scale=50%", SampleRenderScale, 3.0f},
        AcceptedCase{"render_scale=full", SampleRenderScale, 1.0f},
        AcceptedCase{"Render_Scale=2", SampleRenderScale, 2.0f},
        AcceptedCase{"Weight=High", SampleWeight, 30.0f},
        AcceptedCase{"Weight=0", SampleWeight, 10.0f},
        AcceptedCase{"Scope=full frame", SampleScope, 0.0f}));

// Later equals signs and inner spaces belong to the text. An empty text is a valid value, whereas
// an empty number is refused.
TEST(ParameterSettingTest, TextIsTakenAsItIsUpToTheFirstEquals) {
    const ParameterSetting setting = ResolveAssignment(SampleCatalogue(), "Caption=a=b c");
    EXPECT_EQ(setting.index, SampleCaption);
    EXPECT_TRUE(setting.isText);
    EXPECT_EQ(setting.text, "a=b c");
    EXPECT_EQ(ResolveAssignment(SampleCatalogue(), "Caption=").text, "");
}

struct RefusedCase {
    const char* assignment;
    // Every part must appear in the message.
    std::vector<std::string> messageParts;
};

class RefusedSettingTest : public ::testing::TestWithParam<RefusedCase> {};

// The message has to fit on one line, so a line break in it fails the test even when the expected
// parts are present.
TEST_P(RefusedSettingTest, SaysWhatIsWrongOnOneLine) {
    try {
        ResolveAssignment(SampleCatalogue(), GetParam().assignment);
        FAIL() << "accepted " << GetParam().assignment;
    } catch (const SettingError& error) {
        const std::string message = error.what();
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        // EXPECT rather than ASSERT lets one run report every missing part.
        for (const std::string& part : GetParam().messageParts)
            EXPECT_NE(message.find(part), std::string::npos) << message << " lacks " << part;
    }
}

// Lines=400.00001 pins the order of the checks: as a float it rounds to 400 and would pass, so the
// range has to be tested before the value is narrowed. An option typed by its display name is
// reported under its real name, so Render Scale=25% must be quoted as Render_Scale=25%. A name
// made of blanks counts as no name at all.
INSTANTIATE_TEST_SUITE_P(
    Errors, RefusedSettingTest,
    ::testing::Values(
        RefusedCase{"Lnes=3", {"unknown parameter \"Lnes\"", "did you mean \"Lines\"?"}},
        RefusedCase{"Brightness=3", {"unknown parameter", "--list-params"}},
        RefusedCase{"Lines=500", {"Lines=500", "outside the range 30 to 400"}},
        RefusedCase{"Lines=29.99", {"outside the range 30 to 400"}},
        RefusedCase{"Offset=-1.5", {"outside the range -1 to 1"}},
        RefusedCase{"Lines=abc", {"expected a number"}},
        RefusedCase{"Lines=", {"expected a number"}},
        RefusedCase{"Lines=nan", {"expected a number"}},
        RefusedCase{"Lines=inf", {"expected a number"}},
        // Well-formed but beyond any float: still a number, out of range.
        RefusedCase{"Lines=1e999", {"outside the range 30 to 400"}},
        RefusedCase{"Lines=-1e999", {"outside the range 30 to 400"}},
        RefusedCase{"Lines=400.00001", {"outside the range 30 to 400"}},
        RefusedCase{"Count=2.5", {"expected a whole number"}},
        RefusedCase{"Invert=maybe", {"Invert=maybe", "on/off", "1/0"}},
        RefusedCase{"Invert=2", {"on/off"}},
        RefusedCase{"Render Scale=25%",
                    {"Render_Scale=25%", "unknown option", "\"Auto\", \"Full\", \"75%\", \"50%\"",
                     "0 to 3"}},
        RefusedCase{"Render_Scale=4", {"unknown option"}},
        RefusedCase{"Render_Scale=1.5", {"unknown option"}},
        RefusedCase{"Render_Scale=-1", {"unknown option"}}, RefusedCase{"Spectrum=1", {"buffer"}},
        RefusedCase{"Lines", {"expected NAME=VALUE"}}, RefusedCase{"=3", {"no parameter name"}},
        RefusedCase{"  =3", {"no parameter name"}}));

} // namespace
} // namespace tooltest
