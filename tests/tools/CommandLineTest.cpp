#include "CommandLine.h"
#include "ToolError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ffglrender::ParseCommandLine;
using ffglrender::RenderOptions;

RenderOptions Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "ffglrender");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

TEST(CommandLineTest, TakesOptionsInEveryUsualForm) {
    const RenderOptions options =
        Parse({"in.png", "--set", "Lines=220", "-s", "Invert=1", "--set=Mix=0.5", "out.png",
               "--frames=3", "-r", "29.97", "--plugin", "./x.so", "-q"});
    EXPECT_EQ(options.input, "in.png");
    EXPECT_EQ(options.output, "out.png");
    EXPECT_EQ(options.assignments, (std::vector<std::string>{"Lines=220", "Invert=1", "Mix=0.5"}));
    EXPECT_EQ(options.frames, 3u);
    EXPECT_EQ(options.frameRate->Text(), "2997/100");
    EXPECT_EQ(options.plugin, "./x.so");
    EXPECT_TRUE(options.quiet);
}

TEST(CommandLineTest, DoubleDashEndsTheOptions) {
    const RenderOptions options = Parse({"--", "-in.png", "-out.png"});
    EXPECT_EQ(options.input, "-in.png");
    EXPECT_EQ(options.output, "-out.png");
}

TEST(CommandLineTest, ListingAndHelpNeedNoFiles) {
    EXPECT_TRUE(Parse({"--list-params"}).listParameters);
    EXPECT_TRUE(Parse({"-h"}).help);
    EXPECT_TRUE(Parse({"--version"}).version);
}

struct RefusedCase {
    std::vector<std::string> arguments;
    const char* messagePart;
};

class RefusedCommandLineTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommandLineTest, IsABadCommandLine) {
    try {
        Parse(GetParam().arguments);
        FAIL() << "accepted";
    } catch (const ffglrender::ToolError& error) {
        EXPECT_EQ(error.Code(), ffglrender::ExitCode::BadCommandLine);
        EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, RefusedCommandLineTest,
    ::testing::Values(RefusedCase{{"--bogus", "a", "b"}, "unknown option --bogus"},
                      RefusedCase{{"--bogus=1", "a", "b"}, "unknown option --bogus"},
                      RefusedCase{{"-x", "a", "b"}, "unknown option -x"},
                      RefusedCase{{"a", "b", "--set"}, "--set (-s) needs a value"},
                      RefusedCase{{"a", "b", "-p"}, "--plugin (-p) needs a value"},
                      RefusedCase{{"a"}, "expected INPUT and OUTPUT"},
                      RefusedCase{{"a", "b", "c"}, "too many file names"},
                      RefusedCase{{"--frames", "0", "a", "b"}, "--frames"},
                      RefusedCase{{"--frames", "2x", "a", "b"}, "--frames"},
                      RefusedCase{{"--fps", "-1", "a", "b"}, "--fps"},
                      RefusedCase{{"--list-params", "a"}, "takes no INPUT"}));

} // namespace
