/*
 * Covers the host parameter table of CFFGLPluginManager: what each declare operation stores, and
 * how later edits alter an entry and raise its change flags. DeclareTest makes one declaration on
 * an empty table, and HostParamEditTest edits a table with a standard entry at index 0 and an
 * option at index 1. Edits address entries by declared index. Raised flags stay in changeFlags, so
 * tests reset them by hand between steps.
 */
#include "FFGLTypes.h"
#include "PluginManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The fields a fresh entry has before a declare operation changes any.
void ExpectFreshDefaults(const HostParamEntry& entry) {
    // Also run after edits that must have no effect, where a touched field would show here.
    EXPECT_EQ(entry.displayName, "");
    EXPECT_TRUE(entry.separators.empty());
    EXPECT_TRUE(entry.visible);
    EXPECT_EQ(entry.range.low, 0.0f);
    EXPECT_EQ(entry.range.high, 1.0f);
    EXPECT_EQ(entry.changeFlags, 0u);
    EXPECT_EQ(entry.group, "");
}

// One declare call with the values it should leave in the fields that differ between kinds. Index
// and name are the same in all cases and are checked directly in the test.
struct DeclaredEntry {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. Each must declare
    // index 3 and the name "Entry", which the test expects.
    void (*declare)(CFFGLPluginManager& table);
    uint32_t type;
    size_t elementCount;
    uint32_t usage;
    float defaultValue;
    const char* defaultText;
    std::vector<std::string> fileExtensions;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const DeclaredEntry& c, std::ostream* out) {
    *out << c.name;
}

class DeclareTest : public ::testing::TestWithParam<DeclaredEntry> {};

TEST_P(DeclareTest, BuildsTheEntryItsKindNeeds) {
    const DeclaredEntry& expected = GetParam();
    CFFGLPluginManager table(false);
    expected.declare(table);
    // Fatal on purpose, since the next line reads the first entry.
    ASSERT_EQ(table.HostParams().size(), 1u);
    const HostParamEntry& entry = table.HostParams()[0];
    // The entry sits at position 0 but carries index 3, so the declared index is kept apart from
    // the position.
    EXPECT_EQ(entry.index, 3u);
    EXPECT_EQ(entry.name, "Entry");
    EXPECT_EQ(entry.type, expected.type);
    EXPECT_EQ(entry.elements.size(), expected.elementCount);
    // A declaration sets only the number of elements; labels and values start blank. Kinds with no
    // elements skip the loop.
    for (const EntryElement& element : entry.elements) {
        EXPECT_EQ(element.label, "");
        EXPECT_EQ(element.value, 0.0f);
    }
    EXPECT_EQ(entry.usage, expected.usage);
    EXPECT_EQ(entry.defaultValue, expected.defaultValue);
    EXPECT_EQ(entry.defaultText, expected.defaultText);
    EXPECT_EQ(entry.fileExtensions, expected.fileExtensions);
    ExpectFreshDefaults(entry);
}

INSTANTIATE_TEST_SUITE_P(
    EachDeclareOperation, DeclareTest,
    ::testing::Values(DeclaredEntry{"StandardClampsItsDefault",
                                    [](CFFGLPluginManager& t) {
                                        // 1.7 is above the standard range of 0 to 1 and is stored
                                        // as 1.
                                        t.DeclareValueEntry(3, "Entry", FF_TYPE_STANDARD, 1.7f);
                                    },
                                    FF_TYPE_STANDARD,
                                    1,
                                    0,
                                    1.0f,
                                    "",
                                    {}},
                      DeclaredEntry{"StandardClampsANegativeDefault",
                                    [](CFFGLPluginManager& t) {
                                        // The lower end is clamped as well: -0.5 becomes 0.
                                        t.DeclareValueEntry(3, "Entry", FF_TYPE_STANDARD, -0.5f);
                                    },
                                    FF_TYPE_STANDARD,
                                    1,
                                    0,
                                    0.0f,
                                    "",
                                    {}},
                      DeclaredEntry{"IntegerKeepsItsDefault",
                                    [](CFFGLPluginManager& t) {
                                        // An integer default is neither clamped nor rounded, so
                                        // 1.7 stays 1.7 even though the entry's fresh range is 0
                                        // to 1.
                                        t.DeclareValueEntry(3, "Entry", FF_TYPE_INTEGER, 1.7f);
                                    },
                                    FF_TYPE_INTEGER,
                                    1,
                                    0,
                                    1.7f,
                                    "",
                                    {}},
                      DeclaredEntry{"SwitchOn",
                                    [](CFFGLPluginManager& t) {
                                        // The boolean is stored as the number 1, and a switch gets
                                        // no elements.
                                        t.DeclareSwitchEntry(3, "Entry", FF_TYPE_BOOLEAN, true);
                                    },
                                    FF_TYPE_BOOLEAN,
                                    0,
                                    0,
                                    1.0f,
                                    "",
                                    {}},
                      DeclaredEntry{
                          "Option",
                          [](CFFGLPluginManager& t) { t.DeclareOptionEntry(3, "Entry", 4, 2.0f); },
                          FF_TYPE_OPTION,
                          4,
                          0,
                          2.0f,
                          "",
                          {}},
                      DeclaredEntry{"Buffer",
                                    [](CFFGLPluginManager& t) {
                                        // The count of 8 becomes eight blank elements, and this is
                                        // the only kind here with a nonzero usage.
                                        t.DeclareBufferEntry(3, "Entry", 8, FF_USAGE_FFT);
                                    },
                                    FF_TYPE_BUFFER,
                                    8,
                                    FF_USAGE_FFT,
                                    0.0f,
                                    "",
                                    {}},
                      DeclaredEntry{"Text",
                                    [](CFFGLPluginManager& t) {
                                        // The default goes to defaultText while defaultValue stays
                                        // 0. Text has one element, unlike a file entry, which has
                                        // none.
                                        t.DeclareTextEntry(3, "Entry", FF_TYPE_TEXT, "hello");
                                    },
                                    FF_TYPE_TEXT,
                                    1,
                                    0,
                                    0.0f,
                                    "hello",
                                    {}},
                      DeclaredEntry{"File",
                                    [](CFFGLPluginManager& t) {
                                        // The extensions keep the order in which they were passed.
                                        t.DeclareFileEntry(3, "Entry", {"png", "jpg"}, "a.png");
                                    },
                                    FF_TYPE_FILE,
                                    0,
                                    0,
                                    0.0f,
                                    "a.png",
                                    {"png", "jpg"}}),
    [](const ::testing::TestParamInfo<DeclaredEntry>& info) { return info.param.name; });

class HostParamEditTest : public ::testing::Test {
protected:
    HostParamEditTest() {
        table.DeclareValueEntry(0, "Level", FF_TYPE_STANDARD, 0.5f);
        table.DeclareOptionEntry(1, "Mode", 2, 0.0f);
    }

    // Looks the entry up on each use, so no reference is held across an edit. The constructor
    // declares both indices, so the pointer is not null.
    HostParamEntry& Level() { return *table.FindEntry(0); }
    HostParamEntry& Mode() { return *table.FindEntry(1); }

    CFFGLPluginManager table{false};
};

TEST_F(HostParamEditTest, HidingWithNotifyRaisesVisibilityOnlyWhenItChanges) {
    // The last argument asks for notification. The flag needs both that and a real change of
    // visibility.
    table.SetEntryVisible(0, false, true);
    EXPECT_FALSE(Level().visible);
    EXPECT_EQ(Level().changeFlags, FF_EVENT_FLAG_VISIBILITY);
    // Cleared so that the repeated call below would show if it raised the flag again.
    Level().changeFlags = 0;
    table.SetEntryVisible(0, false, true);
    EXPECT_EQ(Level().changeFlags, 0u);
    // A real change without notification: the entry becomes visible, but no flag is raised.
    table.SetEntryVisible(0, true, false);
    EXPECT_TRUE(Level().visible);
    EXPECT_EQ(Level().changeFlags, 0u);
}

TEST_F(HostParamEditTest, DisplayNameRaisesItsFlagOnlyForANotifiedChange) {
    // Stores a new text silently. The next call asks for notification but passes the same text, so
    // it raises nothing either.
    table.SetEntryDisplayName(0, "Level", false);
    EXPECT_EQ(Level().displayName, "Level");
    EXPECT_EQ(Level().changeFlags, 0u);
    table.SetEntryDisplayName(0, "Level", true);
    EXPECT_EQ(Level().changeFlags, 0u);
    // A longer text that starts the same is a change too.
    table.SetEntryDisplayName(0, "Level 2", true);
    EXPECT_EQ(Level().displayName, "Level 2");
    EXPECT_EQ(Level().changeFlags, FF_EVENT_FLAG_DISPLAY_NAME);
}

TEST_F(HostParamEditTest, OptionElementsAreReplacedOnlyForOptionsWithMatchingLists) {
    // The list grows from two elements to three, with labels and values paired by position.
    table.SetEntryElements(1, {"A", "B", "C"}, {0.0f, 0.5f, 1.0f}, true);
    ASSERT_EQ(Mode().elements.size(), 3u);
    EXPECT_EQ(Mode().elements[1].label, "B");
    EXPECT_EQ(Mode().elements[1].value, 0.5f);
    EXPECT_EQ(Mode().changeFlags, FF_EVENT_FLAG_ELEMENTS);

    Mode().changeFlags = 0;
    // One label against two values is refused as a whole: the three elements stay and no flag is
    // raised.
    table.SetEntryElements(1, {"X"}, {0.0f, 1.0f}, true);
    EXPECT_EQ(Mode().elements.size(), 3u);
    EXPECT_EQ(Mode().changeFlags, 0u);

    // The lists match here, but entry 0 is not an option, so its single element is kept.
    table.SetEntryElements(0, {"X"}, {0.0f}, true);
    EXPECT_EQ(Level().elements.size(), 1u);
    EXPECT_EQ(Level().changeFlags, 0u);

    // The list may shrink too, and without notification the replacement raises no flag.
    table.SetEntryElements(1, {"Only"}, {0.25f}, false);
    ASSERT_EQ(Mode().elements.size(), 1u);
    EXPECT_EQ(Mode().elements[0].label, "Only");
    EXPECT_EQ(Mode().changeFlags, 0u);
}

TEST_F(HostParamEditTest, SingleElementIsReplacedOnlyBelowTheCount) {
    // Position 1 is the last of the two elements. This call has no notify argument and raises no
    // flag.
    table.SetEntryElement(1, 1, "Second", 0.75f);
    EXPECT_EQ(Mode().elements[1].label, "Second");
    EXPECT_EQ(Mode().elements[1].value, 0.75f);
    // Position 2 equals the count, so the call is ignored rather than adding a third element.
    table.SetEntryElement(1, 2, "Past", 1.0f);
    EXPECT_EQ(Mode().elements.size(), 2u);
    EXPECT_EQ(Mode().changeFlags, 0u);
}

TEST_F(HostParamEditTest, RangeGroupAndRaisedFlags) {
    // Setting a range or a group raises no flag; a caller that wants one uses RaiseEntryFlags.
    table.SetEntryRange(0, -2.0f, 3.0f);
    table.SetEntryGroup(0, "Colour");
    EXPECT_EQ(Level().range.low, -2.0f);
    EXPECT_EQ(Level().range.high, 3.0f);
    EXPECT_EQ(Level().group, "Colour");
    EXPECT_EQ(Level().changeFlags, 0u);
    table.RaiseEntryFlags(0, FF_EVENT_FLAG_VALUE);
    // Flags are combined, so the value flag from the call before survives.
    table.RaiseEntryFlags(0, FF_EVENT_FLAG_VISIBILITY);
    EXPECT_EQ(Level().changeFlags, FF_EVENT_FLAG_VALUE | FF_EVENT_FLAG_VISIBILITY);
}

TEST_F(HostParamEditTest, EditsOfAnIndexNoEntryCarriesChangeNothing) {
    // Only indices 0 and 1 are declared, so each edit operation is tried on an index that is
    // absent.
    table.SetEntryElement(7, 0, "X", 1.0f);
    table.SetEntryElements(7, {"X"}, {1.0f}, true);
    table.SetEntryVisible(7, false, true);
    table.SetEntryRange(7, 5.0f, 6.0f);
    table.SetEntryGroup(7, "G");
    table.SetEntryDisplayName(7, "D", true);
    table.RaiseEntryFlags(7, FF_EVENT_FLAG_VALUE);
    // The edits must not have created the entry either.
    EXPECT_EQ(table.FindEntry(7), nullptr);
    ASSERT_EQ(table.HostParams().size(), 2u);
    for (const HostParamEntry& entry : table.HostParams())
        ExpectFreshDefaults(entry);
}

TEST(HostParamLookupTest, FirstEntryWithTheIndexWins) {
    CFFGLPluginManager table(false);
    // Duplicate indices are accepted and both entries stay in the table, but lookups and edits
    // reach only the first. The second can still be read by position.
    table.DeclareValueEntry(4, "First", FF_TYPE_STANDARD, 0.0f);
    table.DeclareValueEntry(4, "Second", FF_TYPE_STANDARD, 0.0f);
    ASSERT_NE(table.FindEntry(4), nullptr);
    EXPECT_EQ(table.FindEntry(4)->name, "First");
    table.SetEntryGroup(4, "G");
    EXPECT_EQ(table.HostParams()[1].group, "");
}

} // namespace
