/*
 * Checks how a typed parameter name is found in a catalogue, and what is suggested when it is not.
 * Most tests share the catalogue built by SampleCatalogue, whose Sample constants serve both as
 * expected indexes and as positions in its list. Find answers with a pointer that is null for an
 * unknown or ambiguous name, while ClosestNames returns an ordered list that may be empty. The
 * edit distance is tested by itself first, then the lookups, the suggestions and the texts that
 * describe defaults and types.
 */
#include "ParameterCatalogue.h"
#include "EditDistance.h"
#include "SampleCatalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tooltest {
namespace {

using toolsupport::ParameterCatalogue;
using toolsupport::ParameterInfo;

TEST(EditDistanceTest, CountsInsertionsDeletionsAndSubstitutions) {
    EXPECT_EQ(toolsupport::EditDistance("kitten", "sitting"), 3u);
    EXPECT_EQ(toolsupport::EditDistance("", "abc"), 3u);
    EXPECT_EQ(toolsupport::EditDistance("abc", ""), 3u);
    EXPECT_EQ(toolsupport::EditDistance("Lines", "Lines"), 0u);
    EXPECT_EQ(toolsupport::EditDistance("Lnes", "Lines"), 1u);
    // Swapping two neighbouring letters is not a single edit: it costs two.
    EXPECT_EQ(toolsupport::EditDistance("ab", "ba"), 2u);
}

struct FindCase {
    const char* typed;
    int expectedIndex; // -1: not found
};

class CatalogueFindTest : public ::testing::TestWithParam<FindCase> {};

// A negative expected index stands for a null result; otherwise the index of the found parameter
// is compared.
TEST_P(CatalogueFindTest, FindsByNameOrDisplayNameInAnyCase) {
    const ParameterCatalogue catalogue = SampleCatalogue();
    const ParameterInfo* found = catalogue.Find(GetParam().typed);
    if (GetParam().expectedIndex < 0) {
        // The streamed name is evaluated only when the check fails, which means found is not null,
        // so the dereference is valid.
        EXPECT_EQ(found, nullptr) << found->name;
    } else {
        // ASSERT leaves the test here on null, before the next line dereferences the pointer.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->index, static_cast<uint32_t>(GetParam().expectedIndex));
    }
}

// Case is ignored, and a space and an underscore both work as the separator, but it cannot be left
// out: RenderScale finds nothing. Part of a name such as Render is not enough either.
INSTANTIATE_TEST_SUITE_P(Names, CatalogueFindTest,
                         ::testing::Values(FindCase{"Render_Scale", SampleRenderScale},
                                           FindCase{"Render Scale", SampleRenderScale},
                                           FindCase{"render scale", SampleRenderScale},
                                           FindCase{"RENDER_SCALE", SampleRenderScale},
                                           FindCase{"volume 3d", SampleVolume},
                                           FindCase{"lines", SampleLines},
                                           FindCase{"Caption", SampleCaption},
                                           FindCase{"Render", -1}, FindCase{"RenderScale", -1},
                                           FindCase{"", -1}));

// The two names differ only in case, so the result must not depend on which parameter comes first
// in the list.
TEST(CatalogueTest, ExactNameWinsOverALooseMatchOfAnotherParameter) {
    std::vector<ParameterInfo> parameters(2);
    parameters[0].index = 0;
    parameters[0].name = "gain";
    parameters[1].index = 1;
    parameters[1].name = "Gain";
    const ParameterCatalogue catalogue(parameters);
    EXPECT_EQ(catalogue.Find("Gain")->index, 1u);
    EXPECT_EQ(catalogue.Find("gain")->index, 0u);
    // Two parameters fit "GAIN" loosely: neither is picked.
    EXPECT_EQ(catalogue.Find("GAIN"), nullptr);
}

struct ClosestCase {
    const char* typed;
    std::vector<std::string> expected;
};

class ClosestNamesTest : public ::testing::TestWithParam<ClosestCase> {};

// Whole vectors are compared, so the order of the suggestions counts as well as their content.
TEST_P(ClosestNamesTest, SuggestsWhatTheUserProbablyMeant) {
    EXPECT_EQ(SampleCatalogue().ClosestNames(GetParam().typed), GetParam().expected);
}

// Scope is suggested for "scale" because, case aside, two substitutions turn one into the other.
// Invret is also two edits from Invert, since a swap counts twice.
INSTANTIATE_TEST_SUITE_P(Typos, ClosestNamesTest,
                         ::testing::Values(
                             // One letter missing, one swapped, one wrong.
                             ClosestCase{"Lnes", {"Lines"}}, ClosestCase{"Lins", {"Lines"}},
                             ClosestCase{"Invret", {"Invert"}},
                             // A part of a name, nearest first, and the display name wins a tie.
                             ClosestCase{"scale", {"Render Scale", "Scope"}},
                             ClosestCase{"volume", {"Volume 3D"}},
                             // Nothing close: no guess.
                             ClosestCase{"Brightness", {}}, ClosestCase{"x", {}}));

TEST(CatalogueTest, SuggestsAtMostTheRequestedNumber) {
    // The limit cuts the list from the far end: Scope, second in the uncapped result, is dropped.
    EXPECT_EQ(SampleCatalogue().ClosestNames("scale", 1), std::vector<std::string>{"Render Scale"});
}

TEST(CatalogueTest, DefaultsReadAsTheUserWouldTypeThem) {
    const ParameterCatalogue catalogue = SampleCatalogue();
    const auto& parameters = catalogue.Parameters();
    // Options and booleans are described by word, not by the number behind them. A type code
    // without a name still gives a readable text that contains the code.
    EXPECT_EQ(toolsupport::DescribeDefault(parameters[SampleLines]), "140");
    EXPECT_EQ(toolsupport::DescribeDefault(parameters[SampleRenderScale]), "Auto");
    EXPECT_EQ(toolsupport::DescribeDefault(parameters[SampleWeight]), "Mid");
    EXPECT_EQ(toolsupport::DescribeDefault(parameters[SampleInvert]), "off");
    EXPECT_EQ(toolsupport::DescribeDefault(parameters[SampleCaption]), "hello");
    EXPECT_EQ(toolsupport::ParameterTypeName(FF_TYPE_INTEGER), "integer");
    EXPECT_EQ(toolsupport::ParameterTypeName(77), "type 77");
}

} // namespace
} // namespace tooltest
