// Parameter objects and the host entries that adding them declares; no GL.
#include "ffglqs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using ffglqs::OptionElement;
using ffglqs::Param;
using ffglqs::ParamOption;
using ffglqs::ParamRange;

// The values 10, 20 and 30 are unlike the positions 0, 1 and 2, so a test can tell an element's
// own value from its index.
std::vector<OptionElement> ThreeElements() {
    return {{"low", 10.0f}, {"mid", 20.0f}, {"high", 30.0f}};
}

// An FFAnswer carries a text as a pointer stored in an integer; going through uintptr_t first
// brings it to pointer width. Use it only on calls that succeeded, since a failure code would turn
// into a meaningless pointer.
const char* TextAnswer(FFAnswer answer) {
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(answer));
}

// The parameter is kept as a shared_ptr so that its own Span can be compared with what the host
// entry says after it was added.
struct RangeCase {
    const char* what;
    std::shared_ptr<ParamRange> param;
    uint32_t type;
    float expectedDefault;
};

// Defaults of 140 and -0.5 lie outside 0 to 1, so clamping them to that span would show. The
// integer form differs from the others in passing 7 as an int, and that alone makes the entry
// FF_TYPE_INTEGER.
TEST(ParamRangeEntry, CarriesOwnRangeAndUnclampedDefault) {
    const RangeCase cases[] = {
        {"tempo-like span", ParamRange::Make("tempo", 140.0f, {30.0f, 400.0f}), FF_TYPE_STANDARD,
         140.0f},
        {"unit span", ParamRange::Make("amount", 0.3f, {0.0f, 1.0f}), FF_TYPE_STANDARD, 0.3f},
        {"negative default", ParamRange::Make("offset", -0.5f, {-1.0f, 1.0f}), FF_TYPE_STANDARD,
         -0.5f},
        {"integer form", ParamRange::Make("count", 7, {0.0f, 16.0f}), FF_TYPE_INTEGER, 7.0f},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new plugin for each case keeps the parameter under test at index 0.
        ffglqs::Effect plugin(false);
        plugin.AddParam(c.param);
        const HostParamEntry* entry = plugin.FindEntry(0);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->type, c.type);
        EXPECT_FLOAT_EQ(entry->defaultValue, c.expectedDefault);
        EXPECT_FLOAT_EQ(entry->range.low, c.param->Span().low);
        EXPECT_FLOAT_EQ(entry->range.high, c.param->Span().high);
        EXPECT_FLOAT_EQ(plugin.GetParameterValue(0), c.expectedDefault);
    }
}

// The handle's static type is Param, so the range can only reach the entry if AddParam looks at
// the object itself and not at the type it was passed as.
TEST(ParamRangeEntry, RangeHeldThroughBaseHandleKeepsItsRange) {
    ffglqs::Effect plugin(false);
    const std::shared_ptr<Param> asBase = ParamRange::Make("tempo", 140.0f, {30.0f, 400.0f});
    plugin.AddParam(asBase);
    EXPECT_FLOAT_EQ(plugin.FindEntry(0)->defaultValue, 140.0f);
    EXPECT_FLOAT_EQ(plugin.FindEntry(0)->range.high, 400.0f);
}

// For 215 in 30 to 400 the normalised value is (215 - 30) / (400 - 30) = 185 / 370 = 0.5. Values
// beyond either end, 900 and -5, normalise to 1 and 0.
TEST(ParamRangeValue, HostValueIsStoredUnscaledAndNormalisedOnRequest) {
    auto tempo = ParamRange::Make("tempo", 140.0f, {30.0f, 400.0f});
    tempo->SetHostValue(215.0f);
    EXPECT_FLOAT_EQ(tempo->HostValue(), 215.0f);
    EXPECT_FLOAT_EQ(tempo->NormalisedValue(), 0.5f);
    tempo->SetHostValue(900.0f);
    EXPECT_FLOAT_EQ(tempo->NormalisedValue(), 1.0f);
    tempo->SetHostValue(-5.0f);
    EXPECT_FLOAT_EQ(tempo->NormalisedValue(), 0.0f);

    // A range of no width would mean dividing by zero; it is expected to give 0.
    auto flat = ParamRange::Make("flat", 2.0f, {2.0f, 2.0f});
    EXPECT_FLOAT_EQ(flat->NormalisedValue(), 0.0f);
}

// The sent value and the value kept are listed separately because an accepted one keeps its
// fraction while a rejected one becomes 0.
struct SelectionCase {
    float sent;
    float expectedValue;
    const char* expectedLabel;
};

// 2.6 selects index 2 and is stored as 2.6. -0.5 truncates to 0, so it counts as in range and is
// kept, while -1 and 3 are outside the three elements and become 0. NaN, infinity and 1e30 have no
// integer value, and converting them is undefined in C++, so they must be turned away before any
// cast.
TEST(ParamOptionSelection, TruncatesInRangeAndFallsBackToFirstElement) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const SelectionCase cases[] = {
        {2.6f, 2.6f, "high"}, {3.0f, 0.0f, "low"}, {-1.0f, 0.0f, "low"},    {-0.5f, -0.5f, "low"},
        {1.0f, 1.0f, "mid"},  {nan, 0.0f, "low"},  {infinity, 0.0f, "low"}, {1e30f, 0.0f, "low"},
    };
    // The default is 1, so falling back to the first element cannot be mistaken for falling back
    // to the default.
    auto option = ParamOption::Make("mode", ThreeElements(), 1);
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.sent);
        option->SetHostValue(c.sent);
        EXPECT_FLOAT_EQ(option->HostValue(), c.expectedValue);
        EXPECT_EQ(option->SelectedLabel(), c.expectedLabel);
        EXPECT_TRUE(option->IsSelected(c.expectedLabel));
    }
}

TEST(ParamOptionSelection, DefaultIndexSelectsAndElementValueIsReadBack) {
    auto option = ParamOption::Make("mode", ThreeElements(), 2);
    EXPECT_FLOAT_EQ(option->HostValue(), 2.0f);
    EXPECT_EQ(option->SelectedLabel(), "high");
    EXPECT_FLOAT_EQ(option->SelectedValue(), 30.0f);
    // Labels are compared whole; the beginning of one does not match.
    EXPECT_FALSE(option->IsSelected("hig"));

    // A default index past the end follows the same rule as a value sent by the host: the first
    // element is selected.
    auto outOfRange = ParamOption::Make("mode", ThreeElements(), 5);
    EXPECT_FLOAT_EQ(outOfRange->HostValue(), 0.0f);
    EXPECT_EQ(outOfRange->SelectedLabel(), "low");

    // With no elements there is no first one to fall back to, so the value stays 0 and the label
    // and element value come back as empty and 0.
    auto empty = ParamOption::Make("none", {});
    empty->SetHostValue(1.0f);
    EXPECT_FLOAT_EQ(empty->HostValue(), 0.0f);
    EXPECT_EQ(empty->SelectedLabel(), "");
    EXPECT_FLOAT_EQ(empty->SelectedValue(), 0.0f);
}

TEST(ParamOptionEntry, HostSeesLabelsNumberedFromZero) {
    ffglqs::Effect plugin(false);
    plugin.AddParam(ParamOption::Make("mode", ThreeElements(), 1));
    const HostParamEntry* entry = plugin.FindEntry(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->type, FF_TYPE_OPTION);
    EXPECT_FLOAT_EQ(entry->defaultValue, 1.0f);
    ASSERT_EQ(entry->elements.size(), 3u);
    // The host is given 0, 1 and 2 as element values, not 10, 20 and 30. What it sends back is
    // therefore a position, which the option translates into its own element.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(entry->elements[i].label, ThreeElements()[i].label);
        EXPECT_FLOAT_EQ(entry->elements[i].value, static_cast<float>(i));
    }
}

// One expected component of a colour group, in the order in which the group adds them.
struct GroupMember {
    const char* name;
    uint32_t type;
    float defaultValue;
};

// Checks that the host entries and the parameter objects run in parallel, index for index. The
// size is asserted first so that the loop stays in bounds; a fatal failure leaves this helper
// only, not the test that called it.
void ExpectEntries(const ffglqs::Plugin& plugin, const std::vector<GroupMember>& expected) {
    ASSERT_EQ(plugin.HostParams().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const HostParamEntry* entry = plugin.FindEntry(static_cast<uint32_t>(i));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, expected[i].name);
        EXPECT_EQ(entry->type, expected[i].type);
        EXPECT_FLOAT_EQ(entry->defaultValue, expected[i].defaultValue);
        EXPECT_EQ(plugin.Params()[i]->Name(), expected[i].name);
    }
}

// The first component carries the bare group name and the others add a suffix to it, so "tint"
// alone finds the red one.
TEST(ColourGroups, RgbAddsThreeGreyComponents) {
    ffglqs::Effect plugin(false);
    plugin.AddColourRgb("tint");
    ExpectEntries(plugin, {{"tint", FF_TYPE_RED, 0.5f},
                           {"tint_green", FF_TYPE_GREEN, 0.5f},
                           {"tint_blue", FF_TYPE_BLUE, 0.5f}});
}

// Saturation 0 with brightness 1 is white whatever the hue, so hue can start at 0.
TEST(ColourGroups, HsbaAddsOpaqueWhiteComponents) {
    ffglqs::Effect plugin(false);
    plugin.AddColourHsba("c");
    ExpectEntries(plugin, {{"c", FF_TYPE_HUE, 0.0f},
                           {"c_saturation", FF_TYPE_SATURATION, 0.0f},
                           {"c_brightness", FF_TYPE_BRIGHTNESS, 1.0f},
                           {"c_alpha", FF_TYPE_ALPHA, 1.0f}});
}

TEST(TextParams, DeclareTheirTextsAndExtensions) {
    ffglqs::Effect plugin(false);
    plugin.AddParam(ffglqs::ParamText::Make("caption", "hello"));
    plugin.AddParam(ffglqs::ParamFile::Make("image", {"png", "jpg"}, "/tmp/a.png"));
    // Plain objects carrying text type codes: nothing to take over.
    plugin.AddParam(Param::Make("bareText", FF_TYPE_TEXT, 0.0f));
    plugin.AddParam(Param::Make("bareFile", FF_TYPE_FILE, 0.0f));

    const HostParamEntry* caption = plugin.FindEntry(0);
    EXPECT_EQ(caption->type, FF_TYPE_TEXT);
    EXPECT_EQ(caption->defaultText, "hello");
    const HostParamEntry* image = plugin.FindEntry(1);
    EXPECT_EQ(image->type, FF_TYPE_FILE);
    EXPECT_EQ(image->defaultText, "/tmp/a.png");
    // The extensions keep the order in which they were given.
    EXPECT_EQ(image->fileExtensions, (std::vector<std::string>{"png", "jpg"}));
    EXPECT_EQ(plugin.FindEntry(2)->defaultText, "");
    EXPECT_EQ(plugin.FindEntry(3)->defaultText, "");
    EXPECT_TRUE(plugin.FindEntry(3)->fileExtensions.empty());
}

// The gain parameter goes in first so that the spectrum lands at index 1. A HostIndex of 1 then
// shows that adding set it, which 0 could not.
TEST(FFTParam, DeclaresBufferEntryAndAnalyser) {
    ffglqs::Effect plugin(false);
    plugin.AddParam(Param::Make("gain", 0.5f));
    auto spectrum = ffglqs::ParamFFT::Make("spectrum", 9);
    plugin.AddParam(spectrum);

    const HostParamEntry* entry = plugin.FindEntry(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->type, FF_TYPE_BUFFER);
    EXPECT_EQ(entry->usage, FF_USAGE_FFT);
    EXPECT_EQ(entry->elements.size(), 9u);
    EXPECT_EQ(spectrum->HostIndex(), 1);
    // Without a count the parameter has 2048 bins; the nine above were asked for.
    EXPECT_EQ(ffglqs::ParamFFT::Make("wide")->Bins().size(), 2048u);

    ffglqs::SpectrumLevels* levels = plugin.FindSpectrumLevels(*spectrum);
    ASSERT_NE(levels, nullptr);
    // The rate is set after the levels were fetched, so the change has to reach the existing
    // object. Its Nyquist frequency is half the rate: 48000 / 2 = 24000.
    plugin.SetSampleRate(48000);
    EXPECT_EQ(plugin.SampleRate(), 48000);
    EXPECT_FLOAT_EQ(levels->Nyquist(), 24000.0f);
    // Levels exist only for a parameter that was added to this plugin; another one gets a null
    // pointer.
    EXPECT_EQ(plugin.FindSpectrumLevels(*ffglqs::ParamFFT::Make("stranger")), nullptr);
}

TEST(FindParams, ByNameAndNarrowedByClass) {
    ffglqs::Effect plugin(false);
    plugin.AddParam(ParamRange::Make("tempo", 140.0f, {30.0f, 400.0f}));
    plugin.AddParam(ParamOption::Make("mode", ThreeElements()));
    plugin.AddParam(ffglqs::ParamFile::Make("image", {}, ""));

    // The results are compared as pointers, so it has to be the very object that was added and not
    // an equal copy.
    EXPECT_EQ(plugin.FindParam("tempo"), plugin.Params()[0]);
    EXPECT_EQ(plugin.FindParam("temp"), nullptr);
    EXPECT_EQ(plugin.FindParam("nothing"), nullptr);
    EXPECT_EQ(plugin.FindOptionParam("mode"), plugin.Params()[1]);
    // The name exists here but belongs to a range, so the narrowed search finds nothing.
    EXPECT_EQ(plugin.FindOptionParam("tempo"), nullptr);
    // A file parameter counts as a text parameter in this search.
    EXPECT_EQ(plugin.FindTextParam("image"), plugin.Params()[2]);
    EXPECT_EQ(plugin.FindTextParam("mode"), nullptr);
}

// Duplicate names are accepted when adding, and the search returns the earlier one. The later one
// can still be reached by its index.
TEST(FindParams, FirstOfTwoEqualNamesWins) {
    ffglqs::Effect plugin(false);
    plugin.AddParam(Param::Make("twin", 0.25f));
    plugin.AddParam(Param::Make("twin", 0.75f));
    EXPECT_FLOAT_EQ(plugin.FindParam("twin")->HostValue(), 0.25f);
}

// Gives each test a plugin with four parameters at indices 0 to 3, which makes 4 the first index
// past the end.
class ParamAccessByIndex : public ::testing::Test {
protected:
    // The order matters, because the tests address these by position: a plain value at 0, an
    // option at 1, a text at 2 and a file at 3.
    void SetUp() override {
        plugin.AddParam(Param::Make("amount", 0.25f));
        plugin.AddParam(ParamOption::Make("mode", ThreeElements(), 2));
        plugin.AddParam(ffglqs::ParamText::Make("caption", "hello"));
        plugin.AddParam(ffglqs::ParamFile::Make("image", {"png"}, "a.png"));
    }

    ffglqs::Effect plugin{false};
};

TEST_F(ParamAccessByIndex, ValuesGoToTheObjectAtThatPosition) {
    EXPECT_EQ(plugin.SetParameterValue(0, 0.625f), FF_SUCCESS);
    EXPECT_FLOAT_EQ(plugin.GetParameterValue(0), 0.625f);
    EXPECT_FLOAT_EQ(plugin.Params()[0]->HostValue(), 0.625f);
    // A text parameter still stores the float.
    EXPECT_EQ(plugin.SetParameterValue(2, 3.5f), FF_SUCCESS);
    EXPECT_FLOAT_EQ(plugin.GetParameterValue(2), 3.5f);
    // Past the end, setting reports failure while getting has no way to do so and returns 0.
    EXPECT_EQ(plugin.SetParameterValue(4, 1.0f), FF_FAIL);
    EXPECT_FLOAT_EQ(plugin.GetParameterValue(4), 0.0f);
}

TEST_F(ParamAccessByIndex, TextsOnlyForTextParameters) {
    // Text calls fail for a parameter that holds no text in the same way as for an index that does
    // not exist.
    EXPECT_EQ(plugin.SetParameterText(0, "x"), FF_FAIL);
    EXPECT_EQ(plugin.GetParameterText(0), FF_FAIL);
    EXPECT_EQ(plugin.SetParameterText(9, "x"), FF_FAIL);

    EXPECT_EQ(plugin.SetParameterText(2, "changed"), FF_SUCCESS);
    EXPECT_STREQ(TextAnswer(plugin.GetParameterText(2)), "changed");
    // The entry describes the parameter as declared, so its default text stays the same when the
    // current text changes.
    EXPECT_EQ(plugin.FindEntry(2)->defaultText, "hello");
    // A null text is accepted and stored as an empty one.
    EXPECT_EQ(plugin.SetParameterText(3, nullptr), FF_SUCCESS);
    EXPECT_STREQ(TextAnswer(plugin.GetParameterText(3)), "");
}

TEST_F(ParamAccessByIndex, DisplayShowsNumbersNotLabels) {
    // The option's default index is 2, labelled "high", yet the display gives the number with six
    // decimals.
    EXPECT_STREQ(TextAnswer(plugin.GetParameterDisplay(1)), "2.000000");
    EXPECT_STREQ(TextAnswer(plugin.GetParameterDisplay(0)), "0.250000");
    plugin.SetParameterValue(0, 1e8f);
    const char* large = TextAnswer(plugin.GetParameterDisplay(0));
    // 1e8 written with six decimals is "100000000.000000", 16 characters, but the display text is
    // cut to 15.
    EXPECT_EQ(std::strlen(large), 15u);
    // Text and file parameters have no display text, although they do store a float.
    EXPECT_EQ(plugin.GetParameterDisplay(2), FF_FAIL);
    EXPECT_EQ(plugin.GetParameterDisplay(3), FF_FAIL);
    EXPECT_EQ(plugin.GetParameterDisplay(4), FF_FAIL);
}

TEST(PluginKinds, InputCountsAndMixValue) {
    ffglqs::Effect effect(false);
    ffglqs::Mixer mixer(false);
    ffglqs::Source source(true);
    EXPECT_EQ(effect.MinInputs(), 1);
    EXPECT_EQ(effect.MaxInputs(), 1);
    EXPECT_EQ(mixer.MinInputs(), 2);
    EXPECT_EQ(mixer.MaxInputs(), 2);
    EXPECT_EQ(source.MinInputs(), 0);
    EXPECT_EQ(source.MaxInputs(), 0);
    EXPECT_TRUE(source.TopLeftOrientationSupported());
    // The mixer adds its mix parameter itself, without any AddParam call here. The count is
    // asserted first because the next lines index into the list.
    ASSERT_EQ(mixer.Params().size(), 1u);
    EXPECT_EQ(mixer.Params()[0]->Name(), "mixVal");
    EXPECT_EQ(mixer.FindEntry(0)->type, FF_TYPE_STANDARD);
}

} // namespace
