/*
 * Reads the identity records of the shipped plugin module through the calls a host would use, and
 * pins their memory layout as well as their values.
 */
#include "CallEncoding.h"
#include "PluginLibrary.h"
#include "PluginPaths.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using headless::PluginLibrary;
using headless::PointerFromAnswer;

std::vector<unsigned char> Bytes(const void* start, size_t count) {
    const auto* bytes = static_cast<const unsigned char*>(start);
    return std::vector<unsigned char>(bytes, bytes + count);
}

TEST(ShippedIdentityTest, InfoBlockReadsByteForByte) {
    const PluginLibrary library = PluginLibrary::Open(ShippedPluginPath);
    const FFAnswer info = library.Call(FF_GET_INFO);
    ASSERT_NE(info, 0u);
    ASSERT_NE(info, FF_FAIL);
    // Two little-endian version numbers, 2 and 1, come first, then 4 identifier bytes and 16 name
    // bytes, of which the last 5 are zero. The final 4 zeros are the plugin type.
    const std::vector<unsigned char> expected = {
        2,   0,   0,   0,   1,   0,   0,   0, 'K', 'V', '3', '0', 'K', 'o', 'r', 'v',
        'o', 'i', ' ', 'V', 'u', 'r', 'a', 0, 0,   0,   0,   0,   0,   0,   0,   0};
    EXPECT_EQ(Bytes(PointerFromAnswer<const void>(info), 32), expected);
}

TEST(ShippedIdentityTest, ExtendedInfoFollowsThirtyTwoBytesLater) {
    const PluginLibrary library = PluginLibrary::Open(ShippedPluginPath);
    const FFAnswer info = library.Call(FF_GET_INFO);
    const FFAnswer extended = library.Call(FF_GET_EXTENDED_INFO);
    // Fatal, because the block is read through this address below.
    ASSERT_EQ(extended, info + 32);

    const auto* block = PointerFromAnswer<const FFGLExtendedInfoBlock>(extended);
    EXPECT_EQ(block->pluginMajorVersion, 1u);
    EXPECT_EQ(block->pluginMinorVersion, 0u);
    ASSERT_NE(block->description, nullptr);
    EXPECT_STREQ(block->description, "");
    ASSERT_NE(block->about, nullptr);
    EXPECT_STREQ(block->about, "");
    EXPECT_EQ(block->extraDataSize, 0u);
    // Two 4-byte versions, two 8-byte pointers and the 4-byte size end at offset 28; the next
    // pointer needs offset 32, which leaves these 4 bytes as padding.
    EXPECT_EQ(Bytes(reinterpret_cast<const unsigned char*>(block) + 28, 4),
              (std::vector<unsigned char>{0, 0, 0, 0}))
        << "alignment bytes";
    EXPECT_EQ(block->extraData, nullptr);
}

} // namespace
