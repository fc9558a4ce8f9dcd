// ffglrender run as a real process on small pictures it reads and writes in a scratch folder.
#include "ChildProcess.h"
#include "Image.h"
#include "ImageComparison.h"
#include "ImageFile.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace tooltest {
namespace {

namespace fs = std::filesystem;
using headless::Image;
using headless::Rgba8;
using testsupport::ScratchFolder;
using toolsupport::ChildProcess;
using toolsupport::ChildRun;
using toolsupport::EnvironmentChanges;
using toolsupport::RunChild;

const std::string testPlugins = KORVO_TEST_PLUGIN_DIR;

// Opaque colours, transparent black and, at alpha 85, colours that are multiples of three: the
// pixels that come back unchanged from premultiplying and dividing again.
Image RoundTripPicture(uint32_t width = 24, uint32_t height = 16) {
    Image picture(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            if (x < 4)
                continue;
            if (x < 8)
                picture.SetPixel(x, y, Rgba8{uint8_t(x * 30), uint8_t(y * 15), 201, 85});
            else
                picture.SetPixel(x, y,
                                 Rgba8{uint8_t(x * 10), uint8_t(y * 16), uint8_t(x * y), 255});
        }
    return picture;
}

size_t DifferingPixels(const Image& a, const Image& b) {
    size_t count = 0;
    for (uint32_t y = 0; y < a.Height(); ++y)
        for (uint32_t x = 0; x < a.Width(); ++x)
            count += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
    return count;
}

bool SamePixels(const Image& a, const Image& b) {
    return a.Width() == b.Width() && a.Height() == b.Height() && DifferingPixels(a, b) == 0;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

class FfglrenderTest : public ::testing::Test {
protected:
    void SetUp() override { headless::WritePng(RoundTripPicture(), Input()); }

    // ffglrender with these arguments, its standard output and error kept apart.
    static ChildRun Run(const std::vector<std::string>& arguments,
                        const EnvironmentChanges& environment = {}) {
        std::vector<std::string> argv{FFGLRENDER_PATH};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        return RunChild(argv, ChildProcess::Output::Pipe, environment);
    }
    std::string Input() const { return (work / "in.png").string(); }
    std::string Work(const std::string& name) const { return (work / name).string(); }

    ScratchFolder work;
};

TEST_F(FfglrenderTest, RendersAPictureAtItsSizeAndSaysNothing) {
    // An older file of that name is replaced.
    std::ofstream(Work("out.png")) << "old";
    const ChildRun result = Run({Input(), Work("out.png")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.output, "");
    const Image output = headless::ReadPng(Work("out.png"));
    EXPECT_EQ(output.Width(), 24u);
    EXPECT_EQ(output.Height(), 16u);
    // The engraving replaces nearly every pixel at the defaults.
    EXPECT_GT(DifferingPixels(output, RoundTripPicture()), 24u * 16u / 2);
    EXPECT_EQ(work.Entries(), (std::set<std::string>{"in.png", "out.png"}));
}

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
    // Grain 0: the grain changes with the wall clock, and these renders must be comparable.
    const ChildRun byDisplayName =
        Run({"--set", "grain=0", "--set", "Render Scale=50%", "--set", "volume 3d=0.5", "--set",
             "Invert=true", "--set", "mask source=luma key", Input(), Work("display.png")});
    const ChildRun byHostName =
        Run({"-s", "Grain=0", "-s", "Render_Scale=3", "-s", "Volume_3D=0.5", "-s", "Invert=1", "-s",
             "Mask_Source=1", Input(), Work("host.png")});
    const ChildRun atDefaults = Run({"--set", "Grain=0", Input(), Work("defaults.png")});
    ASSERT_EQ(byDisplayName.exitStatus, 0) << byDisplayName.errors;
    ASSERT_EQ(byHostName.exitStatus, 0) << byHostName.errors;
    ASSERT_EQ(atDefaults.exitStatus, 0) << atDefaults.errors;
    const Image display = headless::ReadPng(Work("display.png"));
    EXPECT_TRUE(SamePixels(display, headless::ReadPng(Work("host.png"))));
    EXPECT_FALSE(SamePixels(display, headless::ReadPng(Work("defaults.png"))));
}

TEST_F(FfglrenderTest, ListParamsPrintsTheIdentityAndEveryParameter) {
    const ChildRun result = Run({"--list-params"});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    const std::vector<std::string> lines = Lines(result.output);
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("Name:         Korvoi Vura")) << result.output;
    EXPECT_TRUE(has("Identifier:   KV30"));
    EXPECT_TRUE(has("Type:         effect"));
    EXPECT_TRUE(has("API version:  2.1"));
    EXPECT_TRUE(has("Version:      1.0"));
    EXPECT_TRUE(has("Parameters:   22"));

    const auto header = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("Index  Name", 0) == 0;
    });
    ASSERT_NE(header, lines.end()) << result.output;
    const std::vector<std::string> rows(header + 1, lines.end());
    const std::vector<std::string> expectedNames{
        "Lines",  "Angle",       "Contrast", "Grain",       "Invert",       "Volume_3D",
        "Mix",    "Motion_Mode", "Motion",   "Motion_Sens", "Motion_Decay", "Studio_3D",
        "Debris", "Collide",     "Ground",   "Material",    "Edge_Smooth",  "Inertia",
        "Scope",  "Mask_Source", "Luma_Key", "Render_Scale"};
    ASSERT_EQ(rows.size(), expectedNames.size()) << result.output;
    for (size_t i = 0; i < rows.size(); ++i) {
        std::istringstream cells(rows[i]);
        std::string index;
        std::string name;
        cells >> index >> name;
        EXPECT_EQ(index, std::to_string(i));
        EXPECT_EQ(name, expectedNames[i]);
    }
    EXPECT_NE(rows[0].find("standard  30 .. 400  140"), std::string::npos) << rows[0];
    EXPECT_NE(rows[4].find("boolean"), std::string::npos) << rows[4];
    EXPECT_NE(rows[21].find("Render Scale"), std::string::npos) << rows[21];
    EXPECT_NE(rows[21].find("Auto | Full | 75% | 50%"), std::string::npos) << rows[21];
    EXPECT_NE(rows[15].find("None | Auto | Fragment"), std::string::npos) << rows[15];
}

TEST_F(FfglrenderTest, RepeatedPictureIsANumberedSequenceInTime) {
    const ChildRun grainy =
        Run({"--frames", "3", "--set", "Grain=0.8", Input(), Work("grain.png")});
    const ChildRun clean = Run({"--frames", "3", "--set", "Grain=0", Input(), Work("clean.png")});
    ASSERT_EQ(grainy.exitStatus, 0) << grainy.errors;
    ASSERT_EQ(clean.exitStatus, 0) << clean.errors;
    std::vector<Image> grainFrames;
    std::vector<Image> cleanFrames;
    for (const char* number : {"0001", "0002", "0003"}) {
        grainFrames.push_back(headless::ReadPng(Work(std::string("grain_") + number + ".png")));
        cleanFrames.push_back(headless::ReadPng(Work(std::string("clean_") + number + ".png")));
    }
    EXPECT_FALSE(SamePixels(grainFrames[0], grainFrames[1]));
    EXPECT_FALSE(SamePixels(grainFrames[1], grainFrames[2]));
    EXPECT_TRUE(SamePixels(cleanFrames[0], cleanFrames[1]));
    EXPECT_TRUE(SamePixels(cleanFrames[1], cleanFrames[2]));
    EXPECT_EQ(work.Entries().size(), 7u);
}

// The host-time plugin paints each frame red by the fraction of its host time.
uint8_t RedOf(const std::string& path) {
    return headless::ReadPng(path).Pixel(3, 2).r;
}

TEST_F(FfglrenderTest, HostTimeAdvancesByTheFrameInterval) {
    const ChildRun result = Run({"--plugin", testPlugins + "/KorvoTestHostTime.so", "--frames", "3",
                                 "--fps", "4", Input(), Work("time_%d.png")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    // 0, 0.25 and 0.5 seconds, within a step of the 8-bit conversion.
    EXPECT_NEAR(RedOf(Work("time_1.png")), 0, 1);
    EXPECT_NEAR(RedOf(Work("time_2.png")), 64, 1);
    EXPECT_NEAR(RedOf(Work("time_3.png")), 128, 1);
}

TEST_F(FfglrenderTest, NumberedInputKeepsItsNumbersInAFolderOrPattern) {
    fs::create_directory(Work("frames"));
    headless::WritePng(RoundTripPicture(), Work("frames/seq_7.png"));
    headless::WritePng(RoundTripPicture(), Work("frames/seq_12.png"));
    const ChildRun toPattern =
        Run({"--set", "Grain=0", Work("frames/seq_%d.png"), Work("o_%03d.png")});
    ASSERT_EQ(toPattern.exitStatus, 0) << toPattern.errors;
    const ChildRun toFolder = Run({"--set", "Grain=0", Work("frames"), Work("made/")});
    ASSERT_EQ(toFolder.exitStatus, 0) << toFolder.errors;
    EXPECT_EQ(work.Entries(), (std::set<std::string>{"in.png", "frames", "frames/seq_7.png",
                                                     "frames/seq_12.png", "o_007.png", "o_012.png",
                                                     "made", "made/seq_7.png", "made/seq_12.png"}));
    EXPECT_TRUE(SamePixels(headless::ReadPng(Work("o_007.png")),
                           headless::ReadPng(Work("made/seq_7.png"))));
}

struct RefusedCase {
    const char* label;
    std::vector<std::string> arguments; // "{work}" and "{plugins}" are replaced
    int exitCode;
    const char* messagePart;
    std::function<void(const ScratchFolder&)> prepare = nullptr;
    EnvironmentChanges environment = {};
};

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Two frames of one size, then a smaller one: the failure comes after frames were written.
void UnevenSequence(const ScratchFolder& folder) {
    headless::WritePng(RoundTripPicture(), folder / "seq_1.png");
    headless::WritePng(RoundTripPicture(), folder / "seq_2.png");
    headless::WritePng(RoundTripPicture(12, 8), folder / "seq_3.png");
}

class RefusedRunTest : public FfglrenderTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedRunTest, SaysWhyOnOneLineAndLeavesNothingBehind) {
    const RefusedCase& refused = GetParam();
    if (refused.prepare)
        refused.prepare(work);
    const std::set<std::string> before = work.Entries();
    std::vector<std::string> arguments;
    for (std::string argument : refused.arguments) {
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
    ASSERT_EQ(lines.size(), 1u) << result.errors;
    EXPECT_EQ(lines[0].rfind("ffglrender: ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(refused.messagePart), std::string::npos) << lines[0];
    EXPECT_EQ(work.Entries(), before);
}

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
                        WriteText(folder / "notes.txt", "hello");
                    }},
        RefusedCase{"BrokenPicture",
                    {"{work}/broken.png", "{work}/out.png"},
                    3,
                    "not a readable PNG",
                    [](const ScratchFolder& folder) {
                        WriteText(folder / "broken.png", "\x89PNG\r\n\x1a\nnot really");
                    }},
        RefusedCase{"FolderWithoutPictures",
                    {"{work}/empty", "{work}/out.png"},
                    3,
                    "no PNG or JPEG pictures",
                    [](const ScratchFolder& folder) {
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
        RefusedCase{"BadBoolean",
                    {"--set", "Invert=maybe", "{work}/in.png", "{work}/out.png"},
                    2,
                    "on/off"},
        RefusedCase{"UnknownOption",
                    {"--bogus", "{work}/in.png", "{work}/out.png"},
                    2,
                    "unknown option --bogus"},
        RefusedCase{"JpegOutput", {"{work}/in.png", "{work}/out.jpg"}, 3, "cannot write JPEG"},
        RefusedCase{"UnknownOutputType",
                    {"{work}/in.png", "{work}/out.tiff"},
                    3,
                    "unsupported output type \".tiff\""},
        RefusedCase{"MissingOutputFolder",
                    {"{work}/in.png", "{work}/nowhere/out.png"},
                    3,
                    "no such folder"},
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
                    UnevenSequence}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.label; });

TEST_F(FfglrenderTest, HelpDocumentsEveryOptionAndTheExitCodes) {
    const ChildRun result = Run({"--help"});
    ASSERT_EQ(result.exitStatus, 0);
    for (const char* part : {"--plugin", "--set", "--frames", "--fps", "--list-params", "--quiet",
                             "--version", "Examples", "Exit codes", "straight", "premultiplied"})
        EXPECT_NE(result.output.find(part), std::string::npos) << part;
}

class FfglrenderVideoTest : public FfglrenderTest {
protected:
    void SetUp() override {
        if (!ChildProcess::IsAvailable("ffmpeg") || !ChildProcess::IsAvailable("ffprobe"))
            GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
        FfglrenderTest::SetUp();
        // Three frames of ffmpeg's own test picture at 10 frames per second.
        const ChildRun made = RunChild({"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error",
                                        "-f", "lavfi", "-i", "testsrc=size=32x24:rate=10",
                                        "-frames:v", "3", "-pix_fmt", "yuv420p", Work("clip.mp4")});
        ASSERT_EQ(made.exitStatus, 0) << made.errors;
    }

    // "key=value" lines of ffprobe about the first video stream.
    std::string Probe(const std::string& path) {
        const ChildRun probed =
            RunChild({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames",
                      "-show_entries", "stream=width,height,nb_read_frames,avg_frame_rate", "-of",
                      "default=noprint_wrappers=1", path});
        EXPECT_EQ(probed.exitStatus, 0) << probed.errors;
        return probed.output;
    }
};

TEST_F(FfglrenderVideoTest, VideoRendersToVideoWithItsSizeFramesAndRate) {
    const ChildRun result = Run({Work("clip.mp4"), Work("out.mp4")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(Probe(Work("out.mp4")),
              "width=32\nheight=24\navg_frame_rate=10/1\nnb_read_frames=3\n");
    EXPECT_EQ(work.Entries(), (std::set<std::string>{"in.png", "clip.mp4", "out.mp4"}));
}

TEST_F(FfglrenderVideoTest, VideoFramesGetTheVideosHostTime) {
    const ChildRun result =
        Run({"--plugin", testPlugins + "/KorvoTestHostTime.so", Work("clip.mp4"), Work("frames/")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    // 0, 0.1 and 0.2 seconds.
    EXPECT_NEAR(RedOf(Work("frames/clip_0001.png")), 0, 1);
    EXPECT_NEAR(RedOf(Work("frames/clip_0002.png")), 26, 1);
    EXPECT_NEAR(RedOf(Work("frames/clip_0003.png")), 51, 1);
    EXPECT_EQ(headless::ReadPng(Work("frames/clip_0001.png")).Width(), 32u);
}

TEST_F(FfglrenderVideoTest, PictureRepeatedIntoAVideo) {
    const ChildRun result = Run({"--frames", "4", "--fps", "25", Input(), Work("still.mov")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(Probe(Work("still.mov")),
              "width=24\nheight=16\navg_frame_rate=25/1\nnb_read_frames=4\n");
}

} // namespace
} // namespace tooltest
