// ffglhost's command line: the Windows check depends on every option reaching the host as meant.
#include "HostOptions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using ffglhost::HostOptions;
using ffglhost::ParseHostOptions;

TEST(HostOptionsTest, TakesSettingsInOrderAndTheComparison) {
    // Options stand before, between and after the three files here, so the files are told apart by
    // their order alone: plugin, input, output. Both spellings, -s and --set, add to one list,
    // whose order is kept.
    const HostOptions options =
        ParseHostOptions({"-s", "Lines=90", "plugin.dll", "--set", "Grain=0", "in.png", "--frames",
                          "5", "--expect", "linux.png", "-t", "1,0.05", "out.png"});
    EXPECT_EQ(options.plugin, "plugin.dll");
    EXPECT_EQ(options.input, "in.png");
    EXPECT_EQ(options.output, "out.png");
    EXPECT_EQ(options.settings, (std::vector<std::string>{"Lines=90", "Grain=0"}));
    EXPECT_EQ(options.frames, 5);
    EXPECT_EQ(options.expected, "linux.png");
    EXPECT_EQ(options.tolerance.largestChannelDifference, 1);
    // 0.05f widened to double differs from 0.05, so this holds only for a mean kept in float
    // precision.
    EXPECT_DOUBLE_EQ(options.tolerance.meanChannelDifference, 0.05f);
    EXPECT_FALSE(options.overwrite);
    EXPECT_TRUE(ParseHostOptions({"p.dll", "-y", "in.png", "out.png"}).overwrite);
    EXPECT_TRUE(ParseHostOptions({"--overwrite", "p.dll", "in.png", "out.png"}).overwrite);
}

TEST(HostOptionsTest, WithoutExpectNothingIsCompared) {
    // With no options the run draws 3 frames, and both tolerances are zero.
    const HostOptions options = ParseHostOptions({"p.dll", "in.png", "out.png"});
    EXPECT_FALSE(options.expected.has_value());
    EXPECT_EQ(options.frames, 3);
    EXPECT_EQ(options.tolerance.largestChannelDifference, 0);
    EXPECT_EQ(options.tolerance.meanChannelDifference, 0.0);
}

TEST(HostOptionsTest, HelpNeedsNoFiles) {
    // Help has to be accepted before the three file names are demanded.
    EXPECT_TRUE(ParseHostOptions({"--help"}).help);
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> arguments;
    // Text the error must contain, so that a case cannot pass by being refused for some other
    // reason.
    const char* messagePart;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class RefusedHostOptionsTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedHostOptionsTest, IsAUsageError) {
    try {
        // FAIL returns from the test rather than throwing, so the handler below cannot swallow it.
        // An exception of another type is not caught here and fails the test too.
        ParseHostOptions(GetParam().arguments);
        FAIL() << "accepted";
    } catch (const toolsupport::UsageError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos)
            << error.what();
    }
}

// The message names the long option even when the short one was given: -n 0 is reported under
// --frames. A value starting with a dash, such as -1,0 after -t, is still taken as that option's
// value and refused for its range. GoogleTest needs each case name to be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedHostOptionsTest,
    ::testing::Values(
        RefusedCase{"ValueMissing", {"p.dll", "in.png", "out.png", "--set"}, "--set needs"},
        RefusedCase{"NoFrames", {"-n", "0", "p.dll", "in.png", "out.png"}, "--frames"},
        RefusedCase{"FramesNotANumber", {"-n", "3x", "p.dll", "in.png", "out.png"}, "--frames"},
        RefusedCase{"ToleranceWithoutMean", {"-t", "1", "p.dll", "in.png", "out.png"}, "1"},
        RefusedCase{
            "ToleranceNotNumbers", {"-t", "1,much", "p.dll", "in.png", "out.png"}, "1,much"},
        RefusedCase{"NegativeLargest", {"-t", "-1,0", "p.dll", "in.png", "out.png"}, "-1,0"},
        RefusedCase{"NegativeMean", {"-t", "1,-0.5", "p.dll", "in.png", "out.png"}, "1,-0.5"},
        RefusedCase{"UnknownOption", {"--fast", "p.dll", "in.png", "out.png"}, "--fast"},
        RefusedCase{"TooFewFiles", {"p.dll", "in.png"}, "PLUGIN INPUT OUTPUT"},
        RefusedCase{"TooManyFiles", {"p.dll", "a.png", "b.png", "c.png"}, "PLUGIN INPUT OUTPUT"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

} // namespace
