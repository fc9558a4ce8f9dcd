// ffglrender's picture formats, sizes, parameters over time, presets, listings and contact sheets,
// through the real program.
#include "FfglrenderRun.h"
#include "ImageComparison.h"
#include "ImageFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tooltest {
namespace {

namespace fs = std::filesystem;
using headless::Image;
using toolsupport::ChildRun;

// Grain 0 and Inertia 0 make renders of one setting comparable across frames and instances.
const std::vector<std::string> steady{"--set", "Grain=0", "--set", "Inertia=0"};

// Takes the first list by value, so the shared steady list stays as it is for the next test. The
// order counts: options come first and what is added follows, which keeps the input and output
// paths at the end of the command line.
std::vector<std::string> With(std::vector<std::string> options,
                              const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

// The quality is read out of the file name, so a picture and the setting it was made with cannot
// drift apart. A new name has to keep the pattern of one letter and two digits: "q95.jpg" gives
// "95".
TEST_F(FfglrenderTest, JpegAndWebpPicturesWithTheirQuality) {
    for (const char* name : {"q95.jpg", "q20.jpg", "q95.webp", "q20.webp"}) {
        const std::string quality = std::string(name).substr(1, 2);
        const ChildRun result = Run({"--quality", quality, Input(), Work(name)});
        ASSERT_EQ(result.exitStatus, 0) << name << ": " << result.errors;
    }
    // A JPEG opens with these three bytes. A WebP is a RIFF container, with four bytes of tag and
    // four of length, so its own mark starts at byte 8.
    EXPECT_EQ(FileBytes(Work("q95.jpg")).substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(FileBytes(Work("q95.webp")).substr(8, 4), "WEBP");
    // The sizes stand in for quality: the same input at 95 must take more bytes than at 20, which
    // fails if the option never reaches the encoder.
    EXPECT_GT(fs::file_size(Work("q95.jpg")), fs::file_size(Work("q20.jpg")));
    EXPECT_GT(fs::file_size(Work("q95.webp")), fs::file_size(Work("q20.webp")));
    const Image jpeg = headless::ReadImage(Work("q95.jpg"));
    EXPECT_EQ(jpeg.Width(), 24u);
    EXPECT_EQ(jpeg.Height(), 16u);
}

// With grain and inertia at 0 the twelve frames are alike, so one single render serves as the
// reference for both levels and for the first, a middle and the last frame.
TEST_F(FfglrenderTest, PngCompressionTradesSizeAndKeepsEveryPixel) {
    // Many frames, so that several wait for the encoder at once.
    for (const char* level : {"0", "9"}) {
        // The pattern holds the level, then a two-digit frame number counted from 1: level0_01.png
        // to level0_12.png. Without the level in the name the second run would meet the files of
        // the first.
        const ChildRun result =
            Run(With(steady, {"--png-compression", level, "--frames", "12", Input(),
                              Work(std::string("level") + level + "_%02d.png")}));
        ASSERT_EQ(result.exitStatus, 0) << level << ": " << result.errors;
    }
    const ChildRun single = Run(With(steady, {Input(), Work("single.png")}));
    ASSERT_EQ(single.exitStatus, 0) << single.errors;
    const Image expected = headless::ReadPng(Work("single.png"));
    for (const char* number : {"01", "06", "12"}) {
        const std::string stored = Work(std::string("level0_") + number + ".png");
        const std::string packed = Work(std::string("level9_") + number + ".png");
        // Asking for more than twice the size rules out a chance difference of a few bytes. The
        // pixels are then compared after decoding, since the files themselves must differ.
        EXPECT_GT(fs::file_size(stored), fs::file_size(packed) * 2) << number;
        EXPECT_TRUE(SamePixels(headless::ReadPng(stored), expected)) << number;
        EXPECT_TRUE(SamePixels(headless::ReadPng(packed), expected)) << number;
    }
}

// The option is well formed and its value in range; it is the .png output that makes it wrong.
// Status 2 is what the tests here expect for a refused command, against 130 for an interrupted
// one.
TEST_F(FfglrenderTest, QualityIsRefusedWhereNothingTakesIt) {
    const ChildRun result = Run({"--quality", "80", Input(), Work("out.png")});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.errors.find("--quality is for JPEG and WebP"), std::string::npos)
        << result.errors;
}

TEST_F(FfglrenderTest, SizeScalesTheInputOrKeepsItsAspect) {
    // The input is 24 by 16. Two numbers are taken as they are, even where that changes the
    // aspect. With one number the other follows: 12 wide gives 12 * 16 / 24 = 8 high, and 32 high
    // gives 32 * 24 / 16 = 48 wide.
    const std::vector<std::pair<std::string, std::pair<uint32_t, uint32_t>>> cases{
        {"40x30", {40, 30}}, {"12x", {12, 8}}, {"x32", {48, 32}}};
    for (const auto& [size, expected] : cases) {
        const ChildRun result = Run({"--size", size, Input(), Work(size + ".png")});
        ASSERT_EQ(result.exitStatus, 0) << size << ": " << result.errors;
        const Image output = headless::ReadPng(Work(size + ".png"));
        EXPECT_EQ(output.Width(), expected.first) << size;
        EXPECT_EQ(output.Height(), expected.second) << size;
    }
}

// One picture already has the wanted size and the other must grow from 16 by 12. The outputs keep
// the names of their inputs inside out/, a folder the test does not create itself.
TEST_F(FfglrenderTest, SizeTakesAFolderOfPicturesOfMixedSizes) {
    fs::create_directory(Work("mixed"));
    headless::WritePng(RoundTripPicture(32, 24), Work("mixed/a.png"));
    headless::WritePng(RoundTripPicture(16, 12), Work("mixed/b.png"));
    const ChildRun result = Run({"--size", "32x24", Work("mixed"), Work("out/")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    for (const char* name : {"out/a.png", "out/b.png"}) {
        const Image output = headless::ReadPng(Work(name));
        EXPECT_EQ(output.Width(), 32u) << name;
        EXPECT_EQ(output.Height(), 24u) << name;
    }
}

TEST_F(FfglrenderTest, PictureGoesToStandardOutput) {
    const ChildRun result = Run(With(steady, {Input(), "-"}));
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    // The test itself writes this file, which is why piped.png belongs to the expected entries
    // below.
    WriteText(Work("piped.png"), result.output);
    const ChildRun file = Run(With(steady, {Input(), Work("file.png")}));
    ASSERT_EQ(file.exitStatus, 0) << file.errors;
    // Byte equality covers the encoding as well as the pixels, and also fails if a message or a
    // line end slips into standard output.
    EXPECT_EQ(result.output, FileBytes(Work("file.png")));
    // The complete listing shows that neither run left a temporary file, nor a file named "-", in
    // the scratch folder.
    EXPECT_EQ(work.Entries(), (std::set<std::string>{"in.png", "piped.png", "file.png"}));
}

// Standard output on a terminal (script gives the program one): bytes of a picture would land
// on the screen.
TEST_F(FfglrenderTest, StandardOutputOnATerminalIsRefused) {
    if (!toolsupport::ChildProcess::IsAvailable("script"))
        GTEST_SKIP() << "script (util-linux) is not installed";
    // script hands this text to a shell, so the paths are quoted to stay whole if they contain
    // spaces.
    const std::string command = std::string("'") + FFGLRENDER_PATH + "' '" + Input() + "' -";
    // The e in -qec makes script return the status of the command instead of its own, and
    // /dev/null takes the typescript. On the terminal the program's two streams become one, so the
    // message is looked for in output and not in errors.
    const ChildRun result = toolsupport::RunChild({"script", "-qec", command, "/dev/null"},
                                                  toolsupport::ChildProcess::Output::Pipe);
    EXPECT_EQ(result.exitStatus, 2) << result.output;
    EXPECT_NE(result.output.find("standard output is a terminal"), std::string::npos)
        << result.output;
    // The letters PNG stand in the signature at the start of a PNG file, so their absence shows
    // that no picture was sent before the refusal.
    EXPECT_EQ(result.output.find("PNG"), std::string::npos) << result.output;
}

// Standard output opened by the shell on a file the command reads or writes: a picture or a video
// written there would replace it in place or grow it.
TEST_F(FfglrenderVideoTest, StandardOutputThatIsAFileOfTheCommandIsRefused) {
    // The file is both the target of the redirection and a file the arguments name; the message
    // has to give its path.
    struct Case {
        std::vector<std::string> arguments;
        const char* redirection;
        const char* file;
    };
    // The input is read before the outputs are checked: the clip is a real one.
    MakeClip({"-frames:v", "1"}, "clip.mkv");
    // The preset has to exist beforehand, so that there are bytes to compare afterwards. Its case
    // passes -y, which keeps the refusal from being one about an existing file.
    WriteText(Work("p.json"), "{}");
    // The redirections are those that leave the content alone: 1<> opens for reading and writing
    // without truncating, and >> appends. A plain > would empty the file in the shell, before the
    // program could refuse anything.
    for (const Case& c :
         {Case{{Input(), "-"}, "1<>", "in.png"}, Case{{Input(), "-"}, ">>", "in.png"},
          Case{{"-f", "mkv", Work("clip.mkv"), "-"}, "1<>", "clip.mkv"},
          Case{{"-y", "--save-preset", Work("p.json"), Input(), "-"}, "1<>", "p.json"}}) {
        SCOPED_TRACE(std::string(c.redirection) + " " + c.file);
        const std::string before = FileBytes(Work(c.file));
        // After sh -c and its script, the next argument becomes $0, here the program, and the rest
        // become "$@", passed on unchanged. With exec the program takes the place of the shell, so
        // the status is its own.
        std::vector<std::string> command{"sh", "-c",
                                         "exec \"$0\" \"$@\" " + std::string(c.redirection) + " '" +
                                             Work(c.file) + "'",
                                         FFGLRENDER_PATH};
        command.insert(command.end(), c.arguments.begin(), c.arguments.end());
        const ChildRun result = toolsupport::RunChild(command);
        EXPECT_EQ(result.exitStatus, 2) << result.errors;
        EXPECT_NE(result.errors.find("standard output is " + Work(c.file)), std::string::npos)
            << result.errors;
        // The status and the message alone would also fit a program that writes first and
        // complains later; the unchanged bytes rule that out.
        EXPECT_EQ(FileBytes(Work(c.file)), before);
    }
}

// The hidden temporary name fits in the longest name the folder takes, and a replaced file keeps
// its permissions.
TEST_F(FfglrenderTest, OutputOfTheLongestNameAndOverAReadOnlyFile) {
    // The limit belongs to the file system that holds the scratch folder, so it is asked for there
    // and not assumed.
    const size_t longest = static_cast<size_t>(pathconf(work.Path().c_str(), _PC_NAME_MAX));
    // The 4 and the 5 are the lengths of ".png" and ".json". Where the limit is 255, the picture
    // gets 251 letters and the preset 250, and both names are exactly 255 long.
    const std::string picture = std::string(longest - 4, 'p') + ".png";
    const std::string preset = std::string(longest - 5, 'j') + ".json";
    const ChildRun result = Run({"--save-preset", Work(preset), Input(), Work(picture)});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(work.Entries(), (std::set<std::string>{"in.png", picture, preset}));

    WriteText(Work("old.png"), "earlier");
    // Without write permission an ordinary user cannot open this file for writing, but can still
    // put another file in its place, since that takes permission on the folder.
    fs::permissions(Work("old.png"), fs::perms::owner_read | fs::perms::group_read);
    const ChildRun replacing = Run({"-y", Input(), Work("old.png")});
    ASSERT_EQ(replacing.exitStatus, 0) << replacing.errors;
    // Both runs use the same input and default settings, so the earlier picture serves as the
    // reference, and the old text must be gone completely.
    EXPECT_EQ(FileBytes(Work("old.png")), FileBytes(Work(picture)));
    EXPECT_EQ(fs::status(Work("old.png")).permissions(),
              fs::perms::owner_read | fs::perms::group_read);
}

// An interruption removes the files of a run; what went to standard output is not taken back,
// and the message does not claim otherwise.
TEST_F(FfglrenderTest, InterruptionSaysPartialOutputRemovedOnlyForFiles) {
    // The last element is the output itself, a folder or "-"; it labels the trace and decides
    // below which message is expected.
    for (const std::vector<std::string>& output :
         {std::vector<std::string>{Work("frames/")},
          std::vector<std::string>{"--format", "y4m", "-"}}) {
        SCOPED_TRACE(output.back());
        // SIGINT after two seconds, well into the frames, and ffglrender's own exit status.
        std::vector<std::string> arguments{"timeout", "--preserve-status", "-s",       "INT",
                                           "2",       FFGLRENDER_PATH,     "--frames", "100000",
                                           Input()};
        arguments.insert(arguments.end(), output.begin(), output.end());
        const ChildRun result = toolsupport::RunChild(arguments);
        // By the usual convention the status is 128 plus the signal number: 128 + 2 = 130.
        EXPECT_EQ(result.exitStatus, 130) << result.errors;
        EXPECT_NE(result.errors.find("interrupted by signal 2"), std::string::npos)
            << result.errors;
        // Two truth values are compared, so one check covers both ways: the words must appear for
        // the folder and must be missing for "-".
        EXPECT_EQ(result.errors.find("partial output removed") != std::string::npos,
                  output.back() != "-")
            << result.errors;
    }
    // The test never makes this folder, so its absence means that the run removed the folder it
    // had created and not just the frames in it.
    EXPECT_FALSE(fs::exists(Work("frames")));
}

// Over three frames Mix takes the values 0, 0.5 and 1. The ends are checked against known
// pictures, and the middle must at least have moved away from the start.
TEST_F(FfglrenderTest, RampRunsFromTheFirstFrameToTheLast) {
    const ChildRun ramp =
        Run(With(steady, {"--set", "Mix=0..1", "--frames", "3", Input(), Work("ramp_%d.png")}));
    ASSERT_EQ(ramp.exitStatus, 0) << ramp.errors;
    const ChildRun full = Run(With(steady, {"--set", "Mix=1", Input(), Work("full.png")}));
    ASSERT_EQ(full.exitStatus, 0) << full.errors;
    // Mix 0 gives the input back, within a step of the premultiplied round trip.
    EXPECT_TRUE(testsupport::ImagesMatch(headless::ReadPng(Work("ramp_1.png")), RoundTripPicture(),
                                         {1, 0.1}, "ramp-start"));
    EXPECT_FALSE(
        SamePixels(headless::ReadPng(Work("ramp_2.png")), headless::ReadPng(Work("ramp_1.png"))));
    // Equal bytes need the last frame to reach exactly 1. A ramp divided by the number of frames
    // instead of the steps between them would stop at 2/3.
    EXPECT_EQ(FileBytes(Work("ramp_3.png")), FileBytes(Work("full.png")));
}

// The label becomes part of the test's name, where GoogleTest accepts letters, digits and
// underscores. The command line does not state the format, so the file has to show it.
struct KeysCase {
    const char* label;
    const char* fileName;
    const char* content;
};

// WithParamInterface adds GetParam to the existing fixture. TestWithParam would bring in a second
// testing::Test base beside the one of FfglrenderTest.
class KeyframeFileTest : public FfglrenderTest, public ::testing::WithParamInterface<KeysCase> {};

// Mix has keyframes 0 and 1 two seconds apart, so the frame at 1 s must come out at 0.5. Invert
// has a single keyframe at 0 s and has to hold for all three frames, like the constant setting of
// the ramp.
TEST_P(KeyframeFileTest, KeyframesMoveLikeTheRampThroughTheSameValues) {
    WriteText(Work(GetParam().fileName), GetParam().content);
    // At one frame a second the keyframes at 0 s and 2 s meet the frames of a three-frame ramp.
    const ChildRun keyed = Run(With(steady, {"--keys", Work(GetParam().fileName), "--fps", "1",
                                             "--frames", "3", Input(), Work("keyed_%d.png")}));
    ASSERT_EQ(keyed.exitStatus, 0) << keyed.errors;
    const ChildRun ramp = Run(With(steady, {"--set", "Mix=0..1", "--set", "Invert=on", "--fps", "1",
                                            "--frames", "3", Input(), Work("ramp_%d.png")}));
    ASSERT_EQ(ramp.exitStatus, 0) << ramp.errors;
    for (const char* number : {"1", "2", "3"})
        EXPECT_EQ(FileBytes(Work(std::string("keyed_") + number + ".png")),
                  FileBytes(Work(std::string("ramp_") + number + ".png")))
            << "frame " << number;
}

// Both files say the same. The CSV also covers a header, a comment line, a quoted name and a row
// that goes back in time, with Invert at 0 after Mix at 0:02; the JSON covers numbers beside a
// time in text, and true for on.
INSTANTIATE_TEST_SUITE_P(
    Formats, KeyframeFileTest,
    ::testing::Values(KeysCase{"Csv", "keys.csv",
                               "time,name,value\n# ink on white first\n0,Mix,0\n0:02,Mix,1\n"
                               "0,\"Invert\",on\n"},
                      KeysCase{"Json", "keys.json",
                               R"([{"time": 0, "name": "Mix", "value": 0},
                                   {"time": "0:02", "name": "Mix", "value": 1},
                                   {"time": 0, "name": "Invert", "value": true}])"}),
    [](const ::testing::TestParamInfo<KeysCase>& info) { return info.param.label; });

// The first run has neither input nor output: saving a preset is a complete command by itself.
TEST_F(FfglrenderTest, SavedPresetRendersLikeItsSettings) {
    const ChildRun saved = Run({"--set", "Lines=77", "--set", "Invert=on", "--set",
                                "Render Scale=50%", "--save-preset", Work("look.json")});
    ASSERT_EQ(saved.exitStatus, 0) << saved.errors;
    const nlohmann::json preset = nlohmann::json::parse(FileBytes(Work("look.json")));
    EXPECT_EQ(preset.at("identifier"), "KV30");
    // The values keep their JSON kinds: a number, a boolean and, for the choice, its text. The
    // parameter set as "Render Scale" is stored under a name with an underscore.
    EXPECT_EQ(preset.at("parameters").at("Lines"), 77);
    EXPECT_EQ(preset.at("parameters").at("Invert"), true);
    EXPECT_EQ(preset.at("parameters").at("Render_Scale"), "50%");
    // Grain was not set, yet it is there with its default: the preset holds all 22 parameters and
    // not just the changed ones. The comparison is exact, so a float widened to 0.30000001 would
    // fail.
    EXPECT_EQ(preset.at("parameters").at("Grain"), 0.3);
    EXPECT_EQ(preset.at("parameters").size(), 22u);

    // Grain keeps its default here, so the equal bytes below also rely on grain that repeats from
    // one run to the next.
    const ChildRun byPreset = Run({"--preset", Work("look.json"), Input(), Work("preset.png")});
    const ChildRun bySet = Run({"--set", "Lines=77", "--set", "Invert=on", "--set",
                                "Render Scale=50%", Input(), Work("set.png")});
    ASSERT_EQ(byPreset.exitStatus, 0) << byPreset.errors;
    ASSERT_EQ(bySet.exitStatus, 0) << bySet.errors;
    EXPECT_EQ(FileBytes(Work("preset.png")), FileBytes(Work("set.png")));
    // A later --set wins over the preset. Not Lines: on so small a picture every line is narrower
    // than a pixel and the engraving shows its tone whatever their number.
    const ChildRun overridden =
        Run({"--preset", Work("look.json"), "--set", "Invert=off", Input(), Work("other.png")});
    ASSERT_EQ(overridden.exitStatus, 0) << overridden.errors;
    // Invert is the one setting in which these two renders differ, so a difference in the bytes
    // means that the override took effect.
    EXPECT_NE(FileBytes(Work("other.png")), FileBytes(Work("set.png")));
}

TEST_F(FfglrenderTest, ListParamsAsJson) {
    const ChildRun result = Run({"--list-params", "--json"});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    const nlohmann::json table = nlohmann::json::parse(result.output);
    EXPECT_EQ(table.at("identifier"), "KV30");
    EXPECT_EQ(table.at("api_version"), "2.1");
    // The plugin's identity leaves these texts empty; an empty text is left out.
    EXPECT_FALSE(table.contains("description")) << table;
    EXPECT_FALSE(table.contains("about")) << table;
    const nlohmann::json& parameters = table.at("parameters");
    // An assertion and not an expectation: indexing a constant JSON array past its end is
    // undefined, and the checks below go up to index 21, the last of 22.
    ASSERT_EQ(parameters.size(), 22u);
    EXPECT_EQ(parameters[0].at("name"), "Lines");
    EXPECT_EQ(parameters[0].at("range"), nlohmann::json::array({30, 400}));
    EXPECT_EQ(parameters[0].at("default"), 140);
    EXPECT_EQ(parameters[4].at("type"), "boolean");
    // The key must be present with the value null, since at() throws for a missing key. That
    // differs from the empty texts above, which are left out.
    EXPECT_TRUE(parameters[4].at("range").is_null());
    EXPECT_EQ(parameters[21].at("display_name"), "Render Scale");
    EXPECT_EQ(parameters[21].at("options"), nlohmann::json::array({"Auto", "Full", "75%", "50%"}));
    EXPECT_EQ(parameters[21].at("default"), "Auto");
}

// A cell of the sheet: cells sit gutter pixels apart, counted from the sheet's top left.
Image Cell(const Image& sheet, uint32_t column, uint32_t width, uint32_t height, uint32_t gutter) {
    Image cell(width, height);
    // Every column is preceded by one gutter: with 24-pixel cells and a gutter of 4, column 0
    // starts at 4 and column 1 at 4 + 28 = 32.
    const uint32_t left = gutter + column * (width + gutter);
    // Row 0 of an image is taken as its bottom row, while the cell is placed from the sheet's top,
    // whose height varies with the labels. For a height of 16 and a gutter of 4, y = 15 reads row
    // Height - 5 and y = 0 reads row Height - 20. There is no row argument: this reaches the first
    // row of cells.
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            cell.SetPixel(x, y,
                          sheet.Pixel(left + x, sheet.Height() - 1 - (gutter + height - 1 - y)));
    return cell;
}

// The picture as the sheet shows it: over its dark background.
Image OverSheetBackground(const Image& picture) {
    Image shown(picture.Width(), picture.Height());
    for (uint32_t y = 0; y < picture.Height(); ++y)
        for (uint32_t x = 0; x < picture.Width(); ++x) {
            const headless::Rgba8 p = picture.Pixel(x, y);
            // Blends one channel over a background of level 24; adding 127 before dividing rounds
            // to the nearest value. For c = 200 and alpha 85: 17000 + 24 * 170 = 21080, plus 127
            // is 21207, divided by 255 gives 83. Alpha 0 gives 24 and alpha 255 gives c back.
            const auto mix = [a = unsigned{p.a}](uint8_t c) {
                return static_cast<uint8_t>((c * a + 24 * (255 - a) + 127) / 255);
            };
            shown.SetPixel(x, y, {mix(p.r), mix(p.g), mix(p.b), 255});
        }
    return shown;
}

TEST_F(FfglrenderTest, SweepCellsAreTheSingleRendersOfEachSetting) {
    // Three values from 40 to 300 lie 130 apart: 40, 170 and 300.
    const ChildRun sheet = Run({"--sweep", "Lines=40..300:3", Input(), Work("sheet.png")});
    ASSERT_EQ(sheet.exitStatus, 0) << sheet.errors;
    const Image picture = headless::ReadPng(Work("sheet.png"));
    // Two columns of 24-pixel cells with 4-pixel gutters, two rows with labels under them.
    EXPECT_EQ(picture.Width(), 2u * 24 + 3 * 4);
    // Cells and gutters alone take 2 * 16 + 3 * 4 = 44 rows. The labels come on top, and their
    // height is left open.
    EXPECT_GT(picture.Height(), 2u * 16 + 3 * 4);
    // These are the two cells of the first row. The third setting, 300, falls into the second row,
    // where Cell does not reach.
    for (const auto& [column, lines] : {std::pair<uint32_t, const char*>{0, "40"}, {1, "170"}}) {
        const std::string name = std::string("single_") + lines + ".png";
        const ChildRun single = Run({"--set", std::string("Lines=") + lines, Input(), Work(name)});
        ASSERT_EQ(single.exitStatus, 0) << single.errors;
        EXPECT_TRUE(testsupport::ImagesMatch(Cell(picture, column, 24, 16, 4),
                                             OverSheetBackground(headless::ReadPng(Work(name))),
                                             {0, 0.0}, std::string("cell-") + lines));
    }
}

// Inertia shows only over frames: each cell is the last frame of the clip as a render of that
// setting from the clip's start gives it.
TEST_F(FfglrenderVideoTest, SweepOfAClipShowsEachSettingAfterItsFrames) {
    // The arguments replace the default of three frames. The count of 4 returns in the name of the
    // last single frame read below, so the two must change together.
    MakeClip({"-frames:v", "4"});
    // Two values give just the ends, 0 and 2, so both cells lie in the first row.
    const ChildRun sheet = Run({"--sweep", "Inertia=0..2:2", Work("clip.mp4"), Work("sheet.png")});
    ASSERT_EQ(sheet.exitStatus, 0) << sheet.errors;
    const Image picture = headless::ReadPng(Work("sheet.png"));
    for (const auto& [column, inertia] : {std::pair<uint32_t, const char*>{0, "0"}, {1, "2"}}) {
        const std::string pattern = std::string("single_") + inertia + "_%d.png";
        const ChildRun single =
            Run({"--set", std::string("Inertia=") + inertia, Work("clip.mp4"), Work(pattern)});
        ASSERT_EQ(single.exitStatus, 0) << single.errors;
        const Image last = headless::ReadPng(Work(std::string("single_") + inertia + "_4.png"));
        // Cell needs the frame size of the clip, 32 by 24; with another size it would cut across
        // gutters and neighbours. The zero tolerance asks for exact equality.
        EXPECT_TRUE(testsupport::ImagesMatch(Cell(picture, column, 32, 24, 4),
                                             OverSheetBackground(last), {0, 0.0},
                                             std::string("clip-cell-") + inertia));
    }
}

// The sweep itself is the valid one used above; the trailing slash asks for a folder of frames,
// which does not fit a single sheet.
TEST_F(FfglrenderTest, SweepNeedsAPictureOutput) {
    const ChildRun result = Run({"--sweep", "Lines=40..300:3", Input(), Work("frames/")});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.errors.find("--sweep makes one picture"), std::string::npos) << result.errors;
}

} // namespace
} // namespace tooltest
