// The Material option's element index read into the debris material it names.
#include "frame/FrameworkOptions.h"
#include "debris/DebrisMaterials.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace {

struct MaterialCase {
    const char* name;
    int index;
    // The row the effect itself would use; it should matter for index 1 alone.
    fx::MaterialRow autoRow;
    std::string_view material; // empty: no debris
};

std::ostream& operator<<(std::ostream& out, const MaterialCase& c) {
    return out << c.name;
}

class MaterialChoiceTest : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(MaterialChoiceTest, IndexChoosesTheDebrisMaterial) {
    const MaterialCase& c = GetParam();
    // Two steps are tested as one: the index becomes a choice, then the choice and the effect's
    // row become a material, with null standing for no debris.
    const fx::DebrisMaterial* material =
        fx::DebrisMaterialFor(fx::MaterialChoiceAt(c.index), c.autoRow);
    if (c.material.empty()) {
        EXPECT_EQ(material, nullptr);
        return;
    }
    // ASSERT leaves the test here on null, before the name is read through the pointer.
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->name, c.material);
}

using fx::MaterialRow;

// Rows start at index 2, so 4 is the third row and 11 the tenth. Out-of-range indices differ by
// side: -4 means no debris, while 40 is held to the last row. Water is passed throughout, so
// "Fragment" or "Digital" can't come from the effect's row.
INSTANTIATE_TEST_SUITE_P(
    Choices, MaterialChoiceTest,
    ::testing::Values(MaterialCase{"None", 0, MaterialRow::Water, ""},
                      MaterialCase{"NegativeIsNone", -4, MaterialRow::Water, ""},
                      MaterialCase{"AutoIsTheEffectsRow", 1, MaterialRow::Water, "Water"},
                      MaterialCase{"FirstRow", 2, MaterialRow::Water, "Fragment"},
                      MaterialCase{"LeafPaper", 4, MaterialRow::Water, "Leaf Paper"},
                      MaterialCase{"Digital", 11, MaterialRow::Water, "Digital"},
                      MaterialCase{"PastTheLabelsIsTheLastRow", 40, MaterialRow::Water, "Digital"}),
    [](const ::testing::TestParamInfo<MaterialCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
