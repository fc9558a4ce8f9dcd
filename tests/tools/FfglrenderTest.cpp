// ffglrender run as a real process on small pictures it reads and writes in a scratch folder:
// rendering, listing, time, and the runs it refuses.
#include "FfglrenderRun.h"
#include "ImageComparison.h"
#include "ImageFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tooltest {
namespace {

namespace fs = std::filesystem;
using headless::Image;
using testsupport::ScratchFolder;
using toolsupport::ChildRun;
using toolsupport::EnvironmentChanges;
using toolsupport::RunChild;

// A plain run is judged by four things at once: the exit status, silence on both streams, the
// picture's size, and what is left in the folder.
TEST_F(FfglrenderTest, RendersAPictureAtItsSizeAndSaysNothing) {
    // An older file of that name is replaced when -y says so.
    std::ofstream(Work("out.png")) << "old";
    const ChildRun result = Run({"-y", Input(), Work("out.png")});
    // The status is asserted, not just expected, because the picture read further down exists only
    // after a successful run. The child's own error text is attached so that a failure explains
    // itself.
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.output, "");
    const Image output = headless::ReadPng(Work("out.png"));
    EXPECT_EQ(output.Width(), 24u);
    // The size must be that of the input, 24x16. The next check builds on it: more than half of
    // those 384 pixels, so at least 193, have to differ from the input.
    EXPECT_EQ(output.Height(), 16u);
    // The engraving replaces nearly every pixel at the defaults.
    EXPECT_GT(DifferingPixels(output, RoundTripPicture()), 24u * 16u / 2);
    // The whole folder is compared, so a temporary file left beside the output would fail the test
    // as surely as a missing picture.
    EXPECT_EQ(work.Entries(), (std::set<std::string>{"in.png", "out.png"}));
}

// With Mix at 0 the result can be held against RoundTripPicture itself, so no stored reference
// picture is needed. What is left to go wrong is the conversion of alpha on the way in and out.
TEST_F(FfglrenderTest, MixZeroGivesTheInputBackWithStraightAlpha) {
    // The shipped effect moves a still picture by its inertia displacement (see the report of
    // this change), so Inertia 0 keeps the comparison about the tool's alpha handling.
    const ChildRun result = Run({"--set", "Mix=0", "--set", "Inertia=0", Input(), Work("out.png")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    // One step for the premultiplied round trip; the pictures' pixels survive it exactly.
    EXPECT_TRUE(testsupport::ImagesMatch(headless::ReadPng(Work("out.png")), RoundTripPicture(),
                                         {1, 0.1}, "mix0"));
}

TEST_F(FfglrenderTest, ParametersResolveByDisplayNameLabelAndAnyCase) {
    // This run names parameters as a user reads them, with spaces, in mixed case, and with option
    // labels as values. The next run sets the same things through the names with underscores and
    // through plain numbers, so the two pictures must be identical.
    const ChildRun byDisplayName =
        Run({"--set", "grain=0", "--set", "Render Scale=50%", "--set", "volume 3d=0.5", "--set",
             "Invert=true", "--set", "mask source=luma key", Input(), Work("display.png")});
    // Options count from 0 in the order the listing prints them: Auto, Full, 75%, 50%.
    // Render_Scale=3 is therefore the 50% of the run above, just as Invert=1 is its true and
    // Mask_Source=1 its luma key.
    const ChildRun byHostName =
        Run({"-s", "Grain=0", "-s", "Render_Scale=3", "-s", "Volume_3D=0.5", "-s", "Invert=1", "-s",
             "Mask_Source=1", Input(), Work("host.png")});
    // This third run guards against a false pass: if both runs above ignored their settings, their
    // pictures would still match. Grain=0 is common to all three, so the difference found below
    // must come from the other four settings.
    const ChildRun atDefaults = Run({"--set", "Grain=0", Input(), Work("defaults.png")});
    ASSERT_EQ(byDisplayName.exitStatus, 0) << byDisplayName.errors;
    ASSERT_EQ(byHostName.exitStatus, 0) << byHostName.errors;
    ASSERT_EQ(atDefaults.exitStatus, 0) << atDefaults.errors;
    const Image display = headless::ReadPng(Work("display.png"));
    EXPECT_TRUE(SamePixels(display, headless::ReadPng(Work("host.png"))));
    // Equality alone proves only that both spellings do the same thing. This line proves that they
    // do something.
    EXPECT_FALSE(SamePixels(display, headless::ReadPng(Work("defaults.png"))));
}

// The listing is asked for without any picture on the command line, so it must work with no input
// and no output named.
TEST_F(FfglrenderTest, ListParamsPrintsTheIdentityAndEveryParameter) {
    const ChildRun result = Run({"--list-params"});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    const std::vector<std::string> lines = Lines(result.output);
    // Whole lines are compared, padding included, so the column at which the values start is part
    // of what is checked.
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("Name:         Korvoi Vura")) << result.output;
    EXPECT_TRUE(has("Identifier:   KV30"));
    EXPECT_TRUE(has("Type:         effect"));
    EXPECT_TRUE(has("API version:  2.1"));
    EXPECT_TRUE(has("Version:      1.0"));
    EXPECT_TRUE(has("Parameters:   22"));

    // Calling rfind with position 0 can match only at the start of the line, which makes it a
    // prefix test. The header's later columns are left open.
    const auto header = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Index  Name", 0) == 0;
    });
    // This has to stop the test when the header is missing, because the next statement steps one
    // past the iterator, which is undefined at the end of the vector.
    ASSERT_NE(header, lines.end()) << result.output;
    // Everything after the header counts as a parameter row, so text printed below the table would
    // upset the row count.
    const std::vector<std::string> rows(header + 1, lines.end());
    // The position in this list is the parameter's index, so the order matters as much as the
    // names. Adding or moving a parameter in the plugin means changing this list, the count of 22
    // above and the row numbers used below.
    const std::vector<std::string> expectedNames{
        "Lines",  "Angle",       "Contrast", "Grain",       "Invert",       "Volume_3D",
        "Mix",    "Motion_Mode", "Motion",   "Motion_Sens", "Motion_Decay", "Studio_3D",
        "Debris", "Collide",     "Ground",   "Material",    "Edge_Smooth",  "Inertia",
        "Scope",  "Mask_Source", "Luma_Key", "Render_Scale"};
    // The loop indexes expectedNames by row, and the checks after it reach up to row 21, so a
    // wrong count must end the test here.
    ASSERT_EQ(rows.size(), expectedNames.size()) << result.output;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Reading with >> splits at white space, which works because the names in this column use
        // underscores. The display name, such as "Render Scale" with its space, is looked for
        // separately below.
        std::istringstream cells(rows[i]);
        std::string index;
        std::string name;
        cells >> index >> name;
        EXPECT_EQ(index, std::to_string(i));
        EXPECT_EQ(name, expectedNames[i]);
    }
    // Row 0 is Lines: its range runs from 30 to 400 and its default is 140. The same limits come
    // back in the messages of the refused runs that set Lines too high.
    EXPECT_NE(rows[0].find("standard  30 .. 400  140"), std::string::npos) << rows[0];
    EXPECT_NE(rows[4].find("boolean"), std::string::npos) << rows[4];
    EXPECT_NE(rows[21].find("Render Scale"), std::string::npos) << rows[21];
    // The order of these labels also fixes their numbers, from 0 for Auto to 3 for 50%.
    EXPECT_NE(rows[21].find("Auto | Full | 75% | 50%"), std::string::npos) << rows[21];
    EXPECT_NE(rows[15].find("None | Auto | Fragment"), std::string::npos) << rows[15];
}

TEST_F(FfglrenderTest, ListingIntoAClosedPipeEndsQuietly) {
    // The reader is gone before the listing is written, as with "| head" on a long one.
    const ChildRun result = RunChild(
        {"bash", "-c", "set -o pipefail; { sleep 0.2; \"$0\" --list-params --json; } | true",
         FFGLRENDER_PATH});
    // The tool must not complain about the broken pipe.
    EXPECT_EQ(result.errors, "");
    // The shell reports a command ended by a signal as 128 plus the signal's number, so with
    // SIGPIPE at 13 the expected status is 141.
    EXPECT_EQ(result.exitStatus, 128 + SIGPIPE);
}

TEST_F(FfglrenderTest, RepeatedPictureIsANumberedSequenceInTime) {
    // One still picture rendered as three frames, once with grain and once without. The grainy run
    // shows that time moves between frames, and the clean run shows that nothing else in the
    // picture changes with it.
    const ChildRun grainy =
        Run({"--frames", "3", "--set", "Grain=0.8", Input(), Work("grain.png")});
    const ChildRun clean = Run({"--frames", "3", "--set", "Grain=0", Input(), Work("clean.png")});
    ASSERT_EQ(grainy.exitStatus, 0) << grainy.errors;
    ASSERT_EQ(clean.exitStatus, 0) << clean.errors;
    std::vector<Image> grainFrames;
    std::vector<Image> cleanFrames;
    // The output name has no number pattern, so the tool puts one in before the extension:
    // grain.png becomes grain_0001.png and so on, with four digits, counting from 1.
    for (const char* number : {"0001", "0002", "0003"}) {
        grainFrames.push_back(headless::ReadPng(Work(std::string("grain_") + number + ".png")));
        cleanFrames.push_back(headless::ReadPng(Work(std::string("clean_") + number + ".png")));
    }
    // Neighbouring frames are compared in pairs, so a clock that moved once and then stood still
    // would be noticed.
    EXPECT_FALSE(SamePixels(grainFrames[0], grainFrames[1]));
    EXPECT_FALSE(SamePixels(grainFrames[1], grainFrames[2]));
    EXPECT_TRUE(SamePixels(cleanFrames[0], cleanFrames[1]));
    EXPECT_TRUE(SamePixels(cleanFrames[1], cleanFrames[2]));
    // Seven entries are the input and two sequences of three. A plain grain.png or clean.png
    // written beside the numbered files would make it more.
    EXPECT_EQ(work.Entries().size(), 7u);
}

// The host-time plugin paints each frame red by the fraction of its host time.
uint8_t RedOf(const std::string& path) {
    // The frame has one colour throughout, so a single pixel stands for all of it. The position
    // only has to lie inside the picture.
    return headless::ReadPng(path).Pixel(3, 2).r;
}

TEST_F(FfglrenderTest, HostTimeAdvancesByTheFrameInterval) {
    // At 4 frames a second each frame is 0.25 seconds after the one before, and the first is at 0.
    // The plugin turns these times into a red level that can be read back from the files.
    const ChildRun result = Run({"--plugin", testPlugins + "/KorvoTestHostTime.so", "--frames", "3",
                                 "--fps", "4", Input(), Work("time_%d.png")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    // 0, 0.25 and 0.5 seconds, within a step of the 8-bit conversion.
    EXPECT_NEAR(RedOf(Work("time_1.png")), 0, 1);
    // A quarter of full red is 0.25 * 255 = 63.75, which rounds to 64.
    EXPECT_NEAR(RedOf(Work("time_2.png")), 64, 1);
    // Half of 255 is 127.5, which may round either way; the tolerance of 1 accepts both 127 and
    // 128.
    EXPECT_NEAR(RedOf(Work("time_3.png")), 128, 1);
}

TEST_F(FfglrenderTest, NumberedInputKeepsItsNumbersInAFolderOrPattern) {
    // The numbers 7 and 12 leave a gap and do not start at 1, so a tool that simply counted its
    // outputs would produce different names.
    fs::create_directory(Work("frames"));
    headless::WritePng(RoundTripPicture(), Work("frames/seq_7.png"));
    headless::WritePng(RoundTripPicture(), Work("frames/seq_12.png"));
    // A missing folder is made for a pattern as for a folder output.
    const ChildRun toPattern =
        Run({"--set", "Grain=0", Work("frames/seq_%d.png"), Work("outn/o_%03d.png")});
    ASSERT_EQ(toPattern.exitStatus, 0) << toPattern.errors;
    // The slash at the end of "made/" marks the output as a folder although none exists yet.
    // Pictures written to a folder keep their own names, whereas the pattern above formats their
    // numbers anew: 7 becomes 007 through %03d.
    const ChildRun toFolder = Run({"--set", "Grain=0", Work("frames"), Work("made/")});
    ASSERT_EQ(toFolder.exitStatus, 0) << toFolder.errors;
    // The listing goes into subfolders and names the folders themselves too, so this set fixes
    // both the folders made and the files in them.
    EXPECT_EQ(work.Entries(),
              (std::set<std::string>{"in.png", "frames", "frames/seq_7.png", "frames/seq_12.png",
                                     "outn", "outn/o_007.png", "outn/o_012.png", "made",
                                     "made/seq_7.png", "made/seq_12.png"}));
    // The way the output is named must not affect the pixels: both files come from the same input
    // picture with the same settings.
    EXPECT_TRUE(SamePixels(headless::ReadPng(Work("outn/o_007.png")),
                           headless::ReadPng(Work("made/seq_7.png"))));
}

// One run that must fail, with the reason it has to give. The cases further down fill the fields
// by position, so the order of the members matters, and the last two may be left out.
struct RefusedCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char* label;
    std::vector<std::string> arguments; // "{work}" and "{plugins}" are replaced
    // As the cases use them, 2 stands for a mistake in the command or its settings files, 3 for an
    // input that cannot be used, 4 for the plugin or the GL context, and 1 for an output folder
    // that cannot be made or found.
    int exitCode;
    // Only a part of the message is compared, so the scratch folder's changing path can stay out
    // of it.
    const char* messagePart;
    // Puts files into the scratch folder before the run. Without it the case works with what the
    // fixture has already placed there, such as in.png.
    std::function<void(const ScratchFolder&)> prepare = nullptr;
    // Changes made to the child's environment for this run; empty for nearly all cases.
    EnvironmentChanges environment = {};
};

// GoogleTest finds this function through the type's namespace and uses it to print the parameter
// in failure messages, so it has to stay in the same namespace as RefusedCase.
void PrintTo(const RefusedCase& c, std::ostream* out) {
    *out << c.label;
}

// Picture headers that claim more pixels than any texture holds, with no pixels behind them:
// they must be refused from the header, before memory is set aside for the picture.
const std::string millionSidedPng(
    "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x0f\x42\x40\x00\x0f\x42\x40\x08\x06\x00\x00"
    "\x00\x5c\x6d\x38\x7d\x00\x00\x00\x08IDAT\x78\x9c\x03\x00\x00\x00\x00\x01\x48\x06\x89\xd2"
    "\x00\x00\x00\x00IEND\xae\x42\x60\x82",
    65);
// The length is passed explicitly because the data contains zero bytes: built from the literal
// alone, the string would end at the first of them.
const std::string twentyThousandSidedPng(
    "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x4e\x20\x00\x00\x4e\x20\x08\x06\x00\x00"
    "\x00\xe3\x70\x46\x39\x00\x00\x00\x08IDAT\x78\x9c\x03\x00\x00\x00\x00\x01\x48\x06\x89\xd2"
    "\x00\x00\x00\x00IEND\xae\x42\x60\x82",
    65);
// Start of image, a baseline frame of 60000x60000 grey pixels, a scan header, end of image.
const std::string
    sixtyThousandSidedJpeg("\xff\xd8\xff\xc0\x00\x0b\x08\xea\x60\xea\x60\x01\x01\x11\x00"
                           "\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00\xff\xd9",
                           27);

// Two frames of one size, then a smaller one: the failure comes after frames were written.
void UnevenSequence(const ScratchFolder& folder) {
    // The first two pictures share the default size of 24x16, and the third is 12x8. A run that
    // writes frames as it goes has therefore already produced two good ones when it meets the odd
    // one.
    headless::WritePng(RoundTripPicture(), folder / "seq_1.png");
    headless::WritePng(RoundTripPicture(), folder / "seq_2.png");
    headless::WritePng(RoundTripPicture(12, 8), folder / "seq_3.png");
}

// The same, with earlier renders under the names the run would replace.
void UnevenSequenceOverEarlierRenders(const ScratchFolder& folder) {
    // The three names are those that the pattern out_%d.png yields for this sequence. Each file
    // gets its own text, so a render that was replaced, lost or swapped with another shows up when
    // the contents are compared.
    UnevenSequence(folder);
    for (const char* name : {"out_1.png", "out_2.png", "out_3.png"})
        WriteText(folder / name, std::string("earlier render ") + name);
}

// Joins the fixture, with its scratch folder and Run, to GoogleTest's parameter interface, so that
// each RefusedCase runs as a test of its own.
class RefusedRunTest : public FfglrenderTest, public ::testing::WithParamInterface<RefusedCase> {};

// Each case goes through the same steps: prepare the folder, record its contents, fill in the
// arguments, run the tool, then check the status, the single line of error text and the unchanged
// folder.
TEST_P(RefusedRunTest, SaysWhyOnOneLineAndLeavesNothingBehind) {
    const RefusedCase& refused = GetParam();
    // Preparation has to come before the contents are recorded; otherwise the prepared files
    // themselves would count as left behind by the run.
    if (refused.prepare)
        refused.prepare(work);
    // Maps each name to its contents, so the comparison at the end notices a changed file as well
    // as a new or a missing one.
    const std::map<std::string, std::string> before = work.Contents();
    std::vector<std::string> arguments;
    // The argument is taken by value because the placeholders are replaced in it, while the case
    // itself is shared and constant.
    for (std::string argument : refused.arguments) {
        // Only the first occurrence of each key is replaced, so an argument may hold each
        // placeholder once. "{work}/in.png" becomes the scratch folder's path followed by
        // "/in.png", and an argument without a placeholder, such as "--set", passes through
        // unchanged.
        for (const auto& [key, value] :
             {std::pair<std::string, std::string>{"{work}", work.Path().string()},
              {"{plugins}", testPlugins}})
            if (const size_t at = argument.find(key); at != std::string::npos)
                argument.replace(at, key.size(), value);
        arguments.push_back(argument);
    }
    const ChildRun result = Run(arguments, refused.environment);
    EXPECT_EQ(result.exitStatus, refused.exitCode) << result.errors;
    const std::vector<std::string> lines = Lines(result.errors);
    // Exactly one line is required: a second one, such as a library's own complaint, fails the
    // case. The checks below read lines[0], so this one must stop the test when there is none.
    ASSERT_EQ(lines.size(), 1u) << result.errors;
    // The line has to begin with the tool's name, which tells a user of a longer script where it
    // came from.
    EXPECT_EQ(lines[0].rfind("ffglrender: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(refused.messagePart), std::string::npos) << lines[0];
    // Whatever a file holds, the message stays short.
    EXPECT_LT(lines[0].size(), work.Path().string().size() + 300) << lines[0];
    // The heart of the test: a refused run leaves the folder as it found it, with no half-made
    // output, no new file and no earlier one altered, even when it had -y.
    EXPECT_EQ(work.Contents(), before);
}

void Write(const ScratchFolder& folder, const std::string& name, const std::string& text) {
    WriteText(folder / name, text);
}

// Each entry gives label, arguments, exit code and message part, then optionally the preparation
// and the environment. A case that needs only the environment passes nullptr for the preparation.
// The lambda at the very end turns the label into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Errors, RefusedRunTest,
    ::testing::Values(
        RefusedCase{"MissingInput",
                    {"{work}/missing.png", "{work}/out.png"},
                    3,
                    "missing.png: no such file or folder"},
        RefusedCase{"TextInput",
                    {"{work}/notes.txt", "{work}/out.png"},
                    3,
                    "unsupported input type",
                    [](const ScratchFolder& folder) {
                        // The file has to exist, or the run would be refused for a missing file
                        // and never get as far as its type.
                        WriteText(folder / "notes.txt", "hello");
                    }},
        RefusedCase{"BrokenPicture",
                    {"{work}/broken.png", "{work}/out.png"},
                    3,
                    "not a readable PNG",
                    [](const ScratchFolder& folder) {
                        // The text starts with the PNG signature, so it can pass for a PNG at
                        // first sight and the refusal has to come from reading what follows.
                        WriteText(folder / "broken.png", "\x89PNG\r\n\x1a\nnot really");
                    }},
        RefusedCase{"PngHeaderOfAMillionSquared",
                    {"{work}/huge.png", "{work}/out.png"},
                    3,
                    "huge.png is 1000000x1000000, larger than the GL driver's largest texture",
                    [](const ScratchFolder& folder) {
                        WriteText(folder / "huge.png", millionSidedPng);
                    }},
        RefusedCase{"PngHeaderLargerThanAnyTexture",
                    {"{work}/huge.png", "{work}/out.png"},
                    3,
                    "huge.png is 20000x20000, larger than the GL driver's largest texture",
                    [](const ScratchFolder& folder) {
                        WriteText(folder / "huge.png", twentyThousandSidedPng);
                    }},
        RefusedCase{"JpegHeaderLargerThanAnyTexture",
                    {"{work}/huge.jpg", "{work}/out.png"},
                    3,
                    "huge.jpg is 60000x60000, larger than the GL driver's largest texture",
                    [](const ScratchFolder& folder) {
                        WriteText(folder / "huge.jpg", sixtyThousandSidedJpeg);
                    }},
        RefusedCase{"FolderWithoutPictures",
                    {"{work}/empty", "{work}/out.png"},
                    3,
                    "no PNG or JPEG pictures",
                    [](const ScratchFolder& folder) {
                        // The folder exists but holds nothing, which must be told apart from a
                        // path that does not exist at all.
                        fs::create_directory(folder / "empty");
                    }},
        RefusedCase{
            "PatternWithoutFiles", {"{work}/none_%04d.png", "{work}/out.png"}, 3, "no files match"},
        RefusedCase{"UnknownParameter",
                    {"--set", "Lnes=3", "{work}/in.png", "{work}/out.png"},
                    2,
                    "unknown parameter \"Lnes\"; did you mean \"Lines\"?"},
        RefusedCase{"ValueOutOfRange",
                    {"--set", "Lines=500", "{work}/in.png", "{work}/out.png"},
                    2,
                    "Lines=500: outside the range 30 to 400"},
        RefusedCase{"UnknownOptionLabel",
                    {"--set", "Render Scale=25%", "{work}/in.png", "{work}/out.png"},
                    2,
                    "choose one of \"Auto\", \"Full\", \"75%\", \"50%\""},
        // The command's own mistakes come before those of the files it names.
        RefusedCase{"UnknownLabelOverAnExistingOutput",
                    {"--set", "Render Scale=25%", "{work}/in.png", "{work}/out.png"},
                    2,
                    "choose one of",
                    [](const ScratchFolder& folder) {
                        // Two things are wrong here: the label, and an output that exists without
                        // -y being given. The message must be about the label, which fixes the
                        // order of the checks.
                        Write(folder, "out.png", "earlier");
                    }},
        RefusedCase{"UnknownParameterOverTheInput",
                    {"--set", "Lnes=3", "{work}/in.png", "{work}/in.png"},
                    2,
                    "did you mean \"Lines\""},
        RefusedCase{"UnknownSweepParameterOverAnExistingOutput",
                    {"--sweep", "Lnes=40..300:3", "{work}/in.png", "{work}/out.png"},
                    2,
                    "did you mean \"Lines\"",
                    [](const ScratchFolder& folder) {
                        // The same order of checks for --sweep: the misspelt name is reported, not
                        // the existing output.
                        Write(folder, "out.png", "earlier");
                    }},
        RefusedCase{"PngCompressionForJpeg",
                    {"--png-compression", "3", "{work}/in.png", "{work}/out.jpg"},
                    2,
                    "--png-compression is for PNG"},
        RefusedCase{"PngCompressionOutOfRange",
                    {"--png-compression", "10", "{work}/in.png", "{work}/out.png"},
                    2,
                    "--png-compression"},
        RefusedCase{"BadBoolean",
                    {"--set", "Invert=maybe", "{work}/in.png", "{work}/out.png"},
                    2,
                    "on/off"},
        RefusedCase{"UnknownOption",
                    {"--bogus", "{work}/in.png", "{work}/out.png"},
                    2,
                    "unknown option --bogus"},
        RefusedCase{"UnknownOutputType",
                    {"{work}/in.png", "{work}/out.tiff"},
                    2,
                    "unsupported output type \".tiff\""},
        RefusedCase{"JpegPattern",
                    {"--frames", "2", "{work}/in.png", "{work}/out_%d.bmp"},
                    2,
                    "numbered output must be pictures"},
        RefusedCase{"MissingOutputFolder",
                    {"{work}/in.png", "{work}/nowhere/out.png"},
                    1,
                    "no such folder"},
        RefusedCase{"MissingFolderForFolderOutput",
                    {"{work}/in.png", "{work}/nowhere/made/"},
                    1,
                    "no such folder"},
        RefusedCase{"MissingFolderForNumberedOutput",
                    {"--frames", "2", "{work}/in.png", "{work}/nowhere/made/o_%d.png"},
                    1,
                    "no such folder"},
        RefusedCase{"EmptyPluginName",
                    {"--plugin", "", "{work}/in.png", "{work}/out.png"},
                    2,
                    "--plugin needs a file name"},
        RefusedCase{"SwitchWithAValue",
                    {"--help=yes", "{work}/in.png", "{work}/out.png"},
                    2,
                    "option --help (-h) takes no value"},
        RefusedCase{"HugeValueStatesTheRange",
                    {"--set", "Lines=1e999", "{work}/in.png", "{work}/out.png"},
                    2,
                    "Lines=1e999: outside the range 30 to 400"},
        // Outputs that are the input, under any name: nothing may be touched.
        RefusedCase{
            "OutputIsTheInput", {"-y", "{work}/in.png", "{work}/in.png"}, 2, "is the input"},
        RefusedCase{"OutputIsTheInputSpelledOtherwise",
                    {"-y", "{work}/in.png", "{work}/./frames/../in.png"},
                    2,
                    "is the input",
                    [](const ScratchFolder& folder) {
                        // The folder must exist for "frames/.." to lead anywhere. Compared as text
                        // the two paths differ, so the tool has to look at the file they reach.
                        fs::create_directory(folder / "frames");
                    }},
        RefusedCase{"OutputIsALinkToTheInput",
                    {"-y", "{work}/in.png", "{work}/link.png"},
                    2,
                    "is the input",
                    [](const ScratchFolder& folder) {
                        // Here the output has a name of its own but leads to the input, and
                        // writing through the link would replace the picture being read.
                        fs::create_symlink(folder / "in.png", folder / "link.png");
                    }},
        RefusedCase{"OutputIsAHardLinkToTheInput",
                    {"-y", "{work}/in.png", "{work}/hard.png"},
                    2,
                    "is the input",
                    [](const ScratchFolder& folder) {
                        // A hard link has no target to follow: both names are equal entries for
                        // one file. Comparing resolved paths would not find the match; only the
                        // identity of the file does.
                        fs::create_hard_link(folder / "in.png", folder / "hard.png");
                    }},
        RefusedCase{"FolderIntoItself",
                    {"-y", "{work}/frames", "{work}/frames/"},
                    2,
                    "is the input folder",
                    [](const ScratchFolder& folder) {
                        fs::create_directory(folder / "frames");
                        // The folder needs a picture in it, since an empty one would be refused
                        // earlier with exit code 3 for having no pictures.
                        headless::WritePng(RoundTripPicture(), folder / "frames" / "a.png");
                    }},
        RefusedCase{"NumberedPicturesOverThemselves",
                    {"-y", "{work}/seq_%d.png", "{work}/seq_%d.png"},
                    2,
                    "is the input",
                    UnevenSequence},
        RefusedCase{"VideoOverItself",
                    {"-y", "{work}/clip.mp4", "{work}/clip.mp4"},
                    2,
                    "is the input",
                    // The input is read before the outputs are checked: a real clip.
                    [](const ScratchFolder& folder) {
                        // A single frame of ffmpeg's test pattern is enough for a readable video.
                        // It is made before the folder's contents are recorded, so the run must
                        // also leave the clip's bytes as they are.
                        RunChild({"ffmpeg", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                                  "testsrc=size=32x24", "-frames:v", "1",
                                  (folder / "clip.mp4").string()});
                    }},
        RefusedCase{"ExistingOutputWithoutOverwrite",
                    {"{work}/in.png", "{work}/old.png"},
                    2,
                    "old.png already exists; add -y to replace it",
                    [](const ScratchFolder& folder) {
                        WriteText(folder / "old.png", "old");
                    }},
        RefusedCase{"ExistingNumberedPictureWithoutOverwrite",
                    {"--frames", "3", "{work}/in.png", "{work}/n_%d.png"},
                    2,
                    "n_3.png already exists",
                    [](const ScratchFolder& folder) {
                        // Only the last of the three names is taken. The tool has to check all of
                        // them before it writes the first, or n_1.png and n_2.png would be left
                        // behind.
                        WriteText(folder / "n_3.png", "old");
                    }},
        RefusedCase{"ExistingPresetWithoutOverwrite",
                    {"--save-preset", "{work}/p.json"},
                    2,
                    "p.json already exists",
                    [](const ScratchFolder& folder) {
                        // Saving a preset needs no picture on the command line, and the preset
                        // file is protected by the same rule as a rendered output.
                        WriteText(folder / "p.json", "{}");
                    }},
        // Every file the command writes against every other it reads or writes.
        RefusedCase{"PresetIsTheOutput",
                    {"--save-preset", "{work}/o.png", "{work}/in.png", "{work}/o.png"},
                    2,
                    "o.png is the output too"},
        RefusedCase{"PresetOverTheOutputWithOverwrite",
                    {"-y", "--save-preset", "{work}/./o.png", "{work}/in.png", "{work}/o.png"},
                    2,
                    "is the output too",
                    [](const ScratchFolder& folder) {
                        // The file exists and -y allows replacing it, so the clash between the two
                        // outputs is the only reason left to refuse. The extra "./" makes the two
                        // paths differ as text.
                        Write(folder, "o.png", "earlier");
                    }},
        RefusedCase{"PresetOverTheKeyframes",
                    {"-y", "--keys", "{work}/k.csv", "--save-preset", "{work}/k.csv"},
                    2,
                    "k.csv is the --keys file",
                    [](const ScratchFolder& folder) {
                        // The keyframes file must be a valid one, with time, name and value in
                        // each row, so that the clash of names is the only thing wrong.
                        Write(folder, "k.csv", "0,Lines,40\n");
                    }},
        RefusedCase{"PresetOverItsSource",
                    {"-y", "--preset", "{work}/p.json", "--save-preset", "{work}/link.json"},
                    2,
                    "is the --preset file",
                    [](const ScratchFolder& folder) {
                        Write(folder, "p.json", R"({"parameters": {"Lines": 90}})");
                        // Saving to link.json would overwrite p.json, the preset being read,
                        // though the names have nothing in common.
                        fs::create_symlink(folder / "p.json", folder / "link.json");
                    }},
        RefusedCase{"OutputOverThePreset",
                    {"-y", "--preset", "{work}/look.png", "{work}/in.png", "{work}/look.png"},
                    2,
                    "look.png is the --preset file",
                    [](const ScratchFolder& folder) {
                        // A preset with a picture's extension lets the same path serve as both
                        // settings file and output. Its contents are still proper JSON, so the
                        // clash is the only mistake.
                        Write(folder, "look.png", R"({"parameters": {"Lines": 90}})");
                    }},
        RefusedCase{"NumberedPictureIsThePreset",
                    {"--frames", "2", "--save-preset", "{work}/n_2.png", "{work}/in.png",
                     "{work}/n_%d.png"},
                    2,
                    "n_2.png is the --save-preset file too"},
        // What a settings file holds is no reason for a long message or another exit code.
        RefusedCase{"PresetWithAHugeNumber",
                    {"--preset", "{work}/p.json", "{work}/in.png", "{work}/out.png"},
                    2,
                    "p.json: \"Lines\": the number is too large",
                    [](const ScratchFolder& folder) {
                        // A 1 followed by 100000 zeros is far beyond the largest double, about
                        // 1.8e308. Quoting the number in the message would also break the limit on
                        // its length that the test sets.
                        Write(folder, "p.json",
                              "{\"parameters\": {\"Lines\": 1" + std::string(100000, '0') + "}}");
                    }},
        RefusedCase{"KeyframesWithAHugeNumber",
                    {"--keys", "{work}/k.json", "{work}/in.png", "{work}/out.png"},
                    2,
                    "k.json: \"value\": the number is too large",
                    [](const ScratchFolder& folder) {
                        // 1e999 is too large for a double although it is short to write, so here
                        // the value is the problem and not the length of its text.
                        Write(folder, "k.json",
                              R"([{"time": 0, "name": "Lines", "value": 1e999}])");
                    }},
        RefusedCase{"PresetWithALongNameOfControlCharacters",
                    {"--preset", "{work}/p.json", "{work}/in.png", "{work}/out.png"},
                    2,
                    "unknown parameter \"?[2J",
                    [](const ScratchFolder& folder) {
                        Write(folder, "p.json",
                              R"({"parameters": {"\u001b[2J)" + std::string(5000, 'x') +
                                  R"(": 1}})");
                    }},
        RefusedCase{"KeyframesWhoseFirstTimeIsNegative",
                    {"--keys", "{work}/k.csv", "{work}/in.png", "{work}/out.png"},
                    2,
                    "k.csv:1: \"-1\" is no time",
                    [](const ScratchFolder& folder) {
                        Write(folder, "k.csv", "-1,Lines,40\n0.1,Lines,300\n");
                    }},
        RefusedCase{"PluginMissing",
                    {"--plugin", "{work}/none.so", "{work}/in.png", "{work}/out.png"},
                    4,
                    "dlopen failed"},
        RefusedCase{"PluginNotALibrary",
                    {"--plugin", "{work}/in.png", "{work}/in.png", "{work}/out.png"},
                    4,
                    "dlopen failed"},
        RefusedCase{
            "PluginWithoutEntryPoint",
            {"--plugin", "{plugins}/KorvoTestNoEntry.so", "{work}/in.png", "{work}/out.png"},
            4,
            "missing export plugMain"},
        RefusedCase{
            "PluginRefusingInstantiation",
            {"--plugin", "{plugins}/KorvoTestRefusing.so", "{work}/in.png", "{work}/out.png"},
            4,
            "FF_INSTANTIATE_GL"},
        RefusedCase{
            "PluginWithoutInput",
            {"--plugin", "{plugins}/KorvoTestCapabilities.so", "{work}/in.png", "{work}/out.png"},
            4,
            "takes no input picture"},
        // GLVND finds no EGL driver, so the context cannot be made.
        RefusedCase{"NoGLContext",
                    {"{work}/in.png", "{work}/out.png"},
                    4,
                    "cannot create the GL context",
                    nullptr,
                    {{"__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent/egl_vendor.json"}}},
        RefusedCase{"UnevenSequenceToPattern",
                    {"{work}/seq_%d.png", "{work}/out_%d.png"},
                    3,
                    "all frames must have one size",
                    UnevenSequence},
        RefusedCase{"UnevenSequenceToNewFolder",
                    {"{work}/seq_%d.png", "{work}/made/"},
                    3,
                    "all frames must have one size",
                    UnevenSequence},
        RefusedCase{"UnevenSequenceOverEarlierRenders",
                    {"-y", "{work}/seq_%d.png", "{work}/out_%d.png"},
                    3,
                    "all frames must have one size",
                    UnevenSequenceOverEarlierRenders},
        RefusedCase{"UnevenSequenceToPatternInANewFolder",
                    {"{work}/seq_%d.png", "{work}/made/o_%d.png"},
                    3,
                    "all frames must have one size",
                    UnevenSequence}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.label; });

// Looks for single words and option names instead of comparing the whole text, so the help can be
// reworded freely. An option added to the tool is covered only once it is added to this list.
TEST_F(FfglrenderTest, HelpDocumentsEveryOptionAndTheExitCodes) {
    const ChildRun result = Run({"--help"});
    ASSERT_EQ(result.exitStatus, 0);
    for (const char* part : {"--plugin", "--set",     "--frames",   "--fps",       "--list-params",
                             "--quiet",  "--version", "--keys",     "--preset",    "--save-preset",
                             "--sweep",  "--start",   "--duration", "--size",      "--quality",
                             "--crf",    "--pix-fmt", "--format",   "--overwrite", "--wall-clock",
                             "--json",   "Examples",  "Exit codes", "straight",    "premultiplied"})
        EXPECT_NE(result.output.find(part), std::string::npos) << part;
}

TEST_F(FfglrenderTest, TheSameCommandGivesTheSameBytesEveryRun) {
    // Grain follows the plugin's clock, which follows the host time: the defaults show it.
    for (const char* name : {"a", "b"}) {
        // Both rounds use the same settings and differ only in the names they write to. The single
        // picture and the sequence are each tried twice.
        const ChildRun single = Run({Input(), Work(std::string(name) + ".png")});
        ASSERT_EQ(single.exitStatus, 0) << single.errors;
        // The sequence is needed as well because its later frames depend on how time advances,
        // which a single picture at the start does not show.
        const ChildRun sequence =
            Run({"--frames", "3", Input(), Work(std::string(name) + "_%d.png")});
        ASSERT_EQ(sequence.exitStatus, 0) << sequence.errors;
    }
    // Whole files are compared, not pixels, so the PNG encoding has to repeat exactly too. A time
    // stamp written into the file, for example, would fail here.
    for (const char* name : {".png", "_1.png", "_2.png", "_3.png"})
        EXPECT_EQ(FileBytes(Work(std::string("a") + name)),
                  FileBytes(Work(std::string("b") + name)))
            << name;
    // Frames of one render still differ in their grain.
    EXPECT_NE(FileBytes(Work("a_1.png")), FileBytes(Work("a_2.png")));
}

TEST_F(FfglrenderTest, WallClockRendersDifferEveryRun) {
    // The counterpart of the test above: the same command run twice, but with grain following real
    // time, which has moved on between the two runs.
    const ChildRun first = Run({"--wall-clock", Input(), Work("a.png")});
    const ChildRun second = Run({"--wall-clock", Input(), Work("b.png")});
    ASSERT_EQ(first.exitStatus, 0) << first.errors;
    ASSERT_EQ(second.exitStatus, 0) << second.errors;
    // Grain is left at its default, which must not be 0, or there would be nothing in the picture
    // to differ.
    EXPECT_NE(FileBytes(Work("a.png")), FileBytes(Work("b.png")));
}

// The toolkit-clock plugin paints red fract(time) and green deltaTime.
struct ClockColours {
    uint8_t red;
    uint8_t green;
};

// Reads the numbered frames back, counting from 1 as the tool does. The pattern serves as a printf
// format, so it must hold one integer conversion and no other percent sign, not even in the
// folder's path.
std::vector<ClockColours> ClockFrames(const std::string& pattern, int count) {
    std::vector<ClockColours> frames;
    for (int i = 1; i <= count; ++i) {
        // Holds the full path of one frame, which may be up to 255 characters long; snprintf cuts
        // off what does not fit.
        char name[256];
        std::snprintf(name, sizeof name, pattern.c_str(), i);
        const headless::Rgba8 pixel = headless::ReadPng(name).Pixel(3, 2);
        frames.push_back({pixel.r, pixel.g});
    }
    return frames;
}

TEST_F(FfglrenderTest, ToolkitClockFollowsTheHostTimeUnlessTheWallClockIsAskedFor) {
    const std::string plugin = testPlugins + "/KorvoTestToolkitClock.so";
    // Three frames at 4 a second without --wall-clock, so the toolkit's clock should follow the
    // host's time exactly and give the same values in every run.
    const ChildRun hosted =
        Run({"--plugin", plugin, "--frames", "3", "--fps", "4", Input(), Work("host_%d.png")});
    ASSERT_EQ(hosted.exitStatus, 0) << hosted.errors;
    // 0, 0.25 and 0.5 seconds, steps of 0.25 after a first step of 0.
    const std::vector<ClockColours> host = ClockFrames(Work("host_%d.png"), 3);
    // Pairs of red and green. Red is the time: 0, then 0.25 * 255, about 64, then 0.5 * 255, about
    // 128. Green is the step since the frame before: 0 at first, then 0.25 seconds twice.
    const std::vector<std::pair<int, int>> expected{{0, 0}, {64, 64}, {128, 64}};
    for (size_t i = 0; i < host.size(); ++i) {
        EXPECT_NEAR(host[i].red, expected[i].first, 1) << "frame " << i + 1;
        EXPECT_NEAR(host[i].green, expected[i].second, 1) << "frame " << i + 1;
    }

    // --wall-clock wins over the switch in the user's environment: the toolkit then steps by
    // the real time between frames, far less than the second of host time between them.
    const ChildRun walled = Run({"--plugin", plugin, "--wall-clock", "--frames", "3", "--fps", "1",
                                 Input(), Work("wall_%d.png")},
                                {{"FX_HOST_CLOCK", "1"}});
    ASSERT_EQ(walled.exitStatus, 0) << walled.errors;
    const std::vector<ClockColours> wall = ClockFrames(Work("wall_%d.png"), 3);
    // At 1 frame a second the host's time would step by a full second and give a green of 255. The
    // limit of 200 stands for about 0.78 seconds, which leaves a slow machine plenty of room. Red
    // is not checked, since it depends on when the test runs.
    EXPECT_LT(wall[1].green, 200);
    EXPECT_LT(wall[2].green, 200);
}

TEST_F(FfglrenderTest, DamagedJpegRendersWithAWarning) {
    // A JPEG cut short: the decoder fills the rest with grey and says so.
    const ChildRun made = Run({"--quality", "95", Input(), Work("whole.jpg")});
    ASSERT_EQ(made.exitStatus, 0) << made.errors;
    std::string jpeg = FileBytes(Work("whole.jpg"));
    // Dropping the last 40 bytes removes the end-of-image marker and some of the picture data
    // before it, while the headers at the front stay whole and still give the size.
    jpeg.resize(jpeg.size() - 40);
    WriteText(Work("cut.jpg"), jpeg);
    const ChildRun result = Run({Work("cut.jpg"), Work("out.png")});
    // A damaged picture that can still be decoded is not refused: the status is 0, and the damage
    // is reported in a single warning line.
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    const std::vector<std::string> lines = Lines(result.errors);
    ASSERT_EQ(lines.size(), 1u) << result.errors;
    // The warning has to name the file, so that it can be found among many inputs. The rest of the
    // line is left open.
    EXPECT_EQ(lines[0].rfind("ffglrender: warning: " + Work("cut.jpg") + " is damaged", 0), 0u)
        << lines[0];
    EXPECT_TRUE(fs::exists(Work("out.png")));
}

TEST_F(FfglrenderTest, SixteenBitPngRendersAsItsEightBitTwin) {
    // Mix 0 hands the input back: a grey of 0x8080 must come back as 128, not 186.
    const std::vector<std::string> settings{"--set", "Mix=0", "--set", "Inertia=0"};
    // ffmpeg makes the input here. The 8-bit grey 0x80 widens to 0x8080, and 32896 / 65535 is the
    // same fraction as 128 / 255, so an exact conversion has to give 128.
    const ChildRun made = RunChild({"ffmpeg", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                                    "color=c=0x808080:s=8x6", "-frames:v", "1", "-pix_fmt",
                                    "gray16be", Work("grey16.png")});
    // When ffmpeg fails the tool has not been tried yet, so the test is skipped and not counted as
    // a failure.
    if (made.exitStatus != 0)
        GTEST_SKIP() << "ffmpeg cannot make a 16-bit PNG: " << made.errors;
    std::vector<std::string> arguments = settings;
    arguments.push_back(Work("grey16.png"));
    arguments.push_back(Work("out.png"));
    const ChildRun result = Run(arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    // A result of 186 would mean that a gamma curve had been applied to the 16-bit samples: 128 /
    // 255 raised to 1 / 2.2 is about 0.731, and that times 255 is about 186. The tolerance of 1
    // allows for rounding only.
    EXPECT_NEAR(headless::ReadPng(Work("out.png")).Pixel(4, 3).r, 128, 1);
}

} // namespace
} // namespace tooltest
