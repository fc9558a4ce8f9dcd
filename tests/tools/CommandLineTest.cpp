/*
 * Checks how ParseCommandLine turns an argument vector into RenderOptions and how it refuses a bad
 * one. Each case goes through Parse, which builds the argc and argv that a main function would
 * receive. The accepting tests then compare fields of the options returned, while the table at the
 * end lists command lines that must throw a ToolError with the code BadCommandLine and a telling
 * message.
 */
#include "CommandLine.h"
#include "ToolError.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ffglrender::ParseCommandLine;
using ffglrender::RenderOptions;

// Takes the arguments by value because argv needs writable characters. The pointers lead into
// these strings, so the program name has to be inserted before they are collected: inserting later
// could move the strings. The closing null pointer is not counted in argc.
RenderOptions Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "ffglrender");
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(arguments.size()), argv.data());
}

TEST(CommandLineTest, TakesOptionsInEveryUsualForm) {
    // File names stand between the options: the first bare word is the input, the second the
    // output.
    const RenderOptions options =
        Parse({"in.png", "--set", "Lines=220", "-s", "Invert=1", "--set=Mix=0.5", "out.png",
               "--frames=3", "-r", "29.97", "--plugin", "./x.so", "-q"});
    EXPECT_EQ(options.input, "in.png");
    EXPECT_EQ(options.output, "out.png");
    // All three spellings add to one list in command line order. In --set=Mix=0.5 only the first
    // equals sign ends the option's name.
    EXPECT_EQ(options.assignments, (std::vector<std::string>{"Lines=220", "Invert=1", "Mix=0.5"}));
    EXPECT_EQ(options.frames, 3u);
    // The rate is kept as an exact fraction, 29.97 being 2997/100, not as a rounded float.
    EXPECT_EQ(options.frameRate->Text(), "2997/100");
    EXPECT_EQ(options.plugin, "./x.so");
    EXPECT_TRUE(options.quiet);
}

TEST(CommandLineTest, TakesEveryRenderOption) {
    const RenderOptions options = Parse(
        {"-y",      "--wall-clock", "--start",         "1:30",     "-t",       "2.5",
         "--size",  "640x",         "--quality",       "80",       "--crf=20", "--pix-fmt",
         "yuv444p", "--keys",       "k.csv",           "--preset", "p.json",   "--save-preset",
         "q.json",  "--sweep",      "Lines=40..300:9", "-f",       "mkv",      "in.png",
         "-"});
    EXPECT_TRUE(options.overwrite);
    EXPECT_TRUE(options.wallClock);
    // 1:30 is minutes and seconds: 60 + 30 = 90.
    EXPECT_EQ(options.startSeconds, 90.0);
    EXPECT_EQ(options.durationSeconds, 2.5);
    // 640x leaves the height open, so it follows from the picture's shape: 640 * 720 / 1280 = 360.
    EXPECT_EQ(options.size->For(1280, 720), std::make_pair(640u, 360u));
    EXPECT_EQ(options.quality, 80);
    EXPECT_EQ(options.crf, 20);
    EXPECT_EQ(options.pixelFormat, "yuv444p");
    EXPECT_EQ(options.keysFile, "k.csv");
    EXPECT_EQ(options.presetFile, "p.json");
    EXPECT_EQ(options.savePresetFile, "q.json");
    EXPECT_EQ(options.sweep, "Lines=40..300:9");
    EXPECT_EQ(options.format, "mkv");
    // A lone dash is taken as a file name, not as an option.
    EXPECT_EQ(options.output, "-");
}

TEST(CommandLineTest, APresetCanBeWrittenWithoutRendering) {
    // Without --save-preset, missing file names are an error, as the refused cases below show.
    const RenderOptions options = Parse({"--set", "Lines=50", "--save-preset", "p.json"});
    EXPECT_EQ(options.savePresetFile, "p.json");
    EXPECT_TRUE(options.input.empty());
}

TEST(CommandLineTest, DoubleDashEndsTheOptions) {
    // Without the double dash, both names would be read as options because of their leading dash.
    const RenderOptions options = Parse({"--", "-in.png", "-out.png"});
    EXPECT_EQ(options.input, "-in.png");
    EXPECT_EQ(options.output, "-out.png");
}

TEST(CommandLineTest, ListingAndHelpNeedNoFiles) {
    EXPECT_TRUE(Parse({"--list-params"}).listParameters);
    // --json is accepted only beside --list-params; with plain file names it is refused below.
    EXPECT_TRUE(Parse({"--list-params", "--json"}).json);
    EXPECT_TRUE(Parse({"-h"}).help);
    EXPECT_TRUE(Parse({"--version"}).version);
}

struct RefusedCase {
    std::vector<std::string> arguments;
    // Only a part of the message, so that the wording around it can change without breaking the
    // case.
    const char* messagePart;
};

class RefusedCommandLineTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommandLineTest, IsABadCommandLine) {
    try {
        Parse(GetParam().arguments);
        // Reached only when Parse did not throw. An exception of another type is not caught here
        // and fails the test through GoogleTest.
        FAIL() << "accepted";
    } catch (const toolsupport::ToolError& error) {
        EXPECT_EQ(error.Code(), toolsupport::ExitCode::BadCommandLine);
        EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos)
            << error.what();
    }
}

// Some cases differ only in spelling. An unknown option is reported without its =1. 2x must not
// pass as 2, and the -1 after --fps is that option's value, not an option. 0x10 is a width of 0
// and a height of 10. An empty plugin name gets one message as a separate word and another after
// an equals sign, whereas --keys gives the same for both.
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
                      RefusedCase{{"--list-params", "a"}, "takes no INPUT"},
                      RefusedCase{{"--help=yes"}, "option --help (-h) takes no value"},
                      RefusedCase{{"--quiet=1", "a", "b"}, "option --quiet (-q) takes no value"},
                      RefusedCase{{"--plugin", "", "a", "b"}, "--plugin needs a file name"},
                      RefusedCase{{"--plugin=", "a", "b"}, "option --plugin (-p) needs a value"},
                      RefusedCase{{"--keys=", "a", "b"}, "option --keys needs a value"},
                      RefusedCase{{"--keys", "", "a", "b"}, "option --keys needs a value"},
                      RefusedCase{{"--start", "-1", "a", "b"}, "--start expects a time"},
                      RefusedCase{{"--duration", "0", "a", "b"}, "--duration must be longer"},
                      RefusedCase{{"--size", "0x10", "a", "b"}, "--size expects WxH"},
                      RefusedCase{{"--quality", "101", "a", "b"}, "--quality expects"},
                      RefusedCase{{"--crf", "-1", "a", "b"}, "--crf expects"},
                      RefusedCase{{"--pix-fmt", "rgb24", "a", "b"}, "--pix-fmt expects"},
                      RefusedCase{{"--json", "a", "b"}, "--json goes with --list-params"},
                      RefusedCase{{"--format", "png", "a", "b"}, "--format is for OUTPUT"}));

} // namespace
