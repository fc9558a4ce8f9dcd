/*
 * Checks the two information records that a CFFGLPluginIdentity builds from a PluginDescriptor,
 * without loading a plugin module. The parameterised cases cover the identifier and name fields,
 * which have a fixed size and need not end in a zero byte, so they are compared over their full
 * length. The last test covers the constant fields, the distance between the two records, and the
 * identity's independence from the descriptor it was built from.
 */
#include "PluginIdentity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace {

CFFGLPluginIdentity MakeIdentity(const std::string& identifier, const std::string& name) {
    return CFFGLPluginIdentity(PluginDescriptor{identifier, name, "desc", "about", 3, 4}, nullptr);
}

std::string NameField(const CFFGLPluginIdentity& identity) {
    // The length comes from the array, because a name of 16 characters fills it and leaves no
    // terminator to stop at.
    return std::string(identity.Info()->name, sizeof identity.Info()->name);
}

std::string IdentifierField(const CFFGLPluginIdentity& identity) {
    return std::string(identity.Info()->uniqueId, sizeof identity.Info()->uniqueId);
}

// The expected fields are std::string rather than const char* so that they can hold the zero bytes
// of the padding.
struct FixedFieldCase {
    const char* name;
    std::string identifier;
    std::string pluginName;
    std::string expectedIdentifierField; // all 4 bytes
    std::string expectedNameField;       // all 16 bytes
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const FixedFieldCase& c, std::ostream* out) {
    *out << c.name;
}

class IdentityFieldTest : public ::testing::TestWithParam<FixedFieldCase> {};

TEST_P(IdentityFieldTest, CopiesUpToTheFieldSizeAndZeroFillsAfterTheTerminator) {
    const FixedFieldCase& c = GetParam();
    const CFFGLPluginIdentity identity = MakeIdentity(c.identifier, c.pluginName);
    EXPECT_EQ(IdentifierField(identity), c.expectedIdentifierField);
    EXPECT_EQ(NameField(identity), c.expectedNameField);
}

// Expected texts with padding pass an explicit length, since the literal would otherwise end at
// its first zero: "Korvoi Vura" has 11 characters and needs 5 zeros to reach 16. At the other end,
// 20 characters lose "QRST", and "ABCDEF" keeps only "ABCD".
INSTANTIATE_TEST_SUITE_P(
    Names, IdentityFieldTest,
    ::testing::Values(FixedFieldCase{"Short", "KV30", "Korvoi Vura", "KV30",
                                     std::string("Korvoi Vura\0\0\0\0\0", 16)},
                      FixedFieldCase{"SixteenCharactersNoTerminator", "KV30", "ABCDEFGHIJKLMNOP",
                                     "KV30", "ABCDEFGHIJKLMNOP"},
                      FixedFieldCase{"TwentyCharactersCut", "KV30", "ABCDEFGHIJKLMNOPQRST", "KV30",
                                     "ABCDEFGHIJKLMNOP"},
                      FixedFieldCase{"ShortIdentifier", "AB", "N", std::string("AB\0\0", 4),
                                     std::string("N\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16)},
                      FixedFieldCase{"LongIdentifierCut", "ABCDEF", "", "ABCD",
                                     std::string(16, '\0')}),
    [](const ::testing::TestParamInfo<FixedFieldCase>& info) { return info.param.name; });

TEST(IdentityRecordTest, FixedValuesAndOwnCopiesOfTheTexts) {
    PluginDescriptor descriptor{"KV30", "Korvoi Vura", "a description", "about text", 3, 4};
    const CFFGLPluginIdentity identity(descriptor, nullptr);
    // Changing the descriptor after construction would show through in the checks below if the
    // identity still referred to its strings.
    descriptor.description = "changed";
    descriptor.about = "changed";

    EXPECT_EQ(identity.Info()->apiMajorVersion, 2u);
    EXPECT_EQ(identity.Info()->apiMinorVersion, 1u);
    EXPECT_EQ(identity.Info()->pluginType, static_cast<uint32_t>(FF_EFFECT));
    const FFGLExtendedInfoBlock* extended = identity.ExtendedInfo();
    // The info record takes 4 + 4 bytes of API version, 4 of identifier, 16 of name and 4 of type,
    // so the extended record has to begin directly after it.
    EXPECT_EQ(reinterpret_cast<const char*>(extended) -
                  reinterpret_cast<const char*>(identity.Info()),
              32);
    EXPECT_EQ(extended->pluginMajorVersion, 3u);
    EXPECT_EQ(extended->pluginMinorVersion, 4u);
    EXPECT_STREQ(extended->description, "a description");
    EXPECT_STREQ(extended->about, "about text");
    EXPECT_EQ(extended->extraDataSize, 0u);
    EXPECT_EQ(extended->extraData, nullptr);
    EXPECT_EQ(identity.InitialiseHook(), nullptr);
    EXPECT_EQ(identity.DeinitialiseHook(), nullptr);
}

} // namespace
