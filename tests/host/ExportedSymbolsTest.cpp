/*
 * Reads the dynamic symbols of three plugin libraries and requires exactly two exported names, so
 * an accidental export fails too. A separate test feeds the reader a text file.
 */
#include "ElfDynamicSymbols.h"
#include "PluginPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ExportedSymbolsTest : public ::testing::TestWithParam<const std::string*> {};

TEST_P(ExportedSymbolsTest, ExactlyTheTwoEntryPoints) {
    // Kept in the reader's sorted order, where capital S comes before small p.
    const std::vector<std::string> expected = {"SetLogCallback", "plugMain"};
    EXPECT_EQ(DefinedDynamicSymbols(*GetParam()), expected);
}

INSTANTIATE_TEST_SUITE_P(Plugins, ExportedSymbolsTest,
                         ::testing::Values(&ShippedPluginPath, &ProbePluginPath,
                                           &CapabilityPluginPath),
                         [](const ::testing::TestParamInfo<const std::string*>& info) {
                             const std::string& path = *info.param;
                             // Without a slash, rfind gives npos and adding 1 wraps to 0, the
                             // start of the path. "lib/a.so" yields "a".
                             const size_t start = path.rfind('/') + 1;
                             return path.substr(start, path.rfind('.') - start);
                         });

TEST(ElfDynamicSymbolsTest, RefusesAFileThatIsNotELF) {
    EXPECT_THROW(DefinedDynamicSymbols(KORVO_SOURCE_DIR "/CMakeLists.txt"), std::runtime_error);
}

} // namespace
