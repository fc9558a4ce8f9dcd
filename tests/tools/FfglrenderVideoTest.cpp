// ffglrender reading and writing video through ffmpeg, run as a real process.
#include "ExifFixture.h"
#include "FfglrenderRun.h"
#include "ImageFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace tooltest {
namespace {

namespace fs = std::filesystem;
using toolsupport::ChildRun;
using toolsupport::RunChild;

// The host-time plugin paints each frame red by the fraction of its host time.
uint8_t RedOf(const std::string& path) {
    return headless::ReadPng(path).Pixel(3, 2).r;
}

TEST_F(FfglrenderVideoTest, VideoRendersToVideoWithItsSizeFramesAndRate) {
    MakeClip();
    const ChildRun result = Run({Work("clip.mp4"), Work("out.mp4")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(Probe(Work("out.mp4")),
              "width=32\nheight=24\navg_frame_rate=10/1\nnb_read_frames=3\n");
    EXPECT_EQ(work.Entries(), (std::set<std::string>{"in.png", "clip.mp4", "out.mp4"}));
}

TEST_F(FfglrenderVideoTest, OneFrameOfAVideoGoesToTheNamedPicture) {
    MakeClip();
    // Three frames at 10 per second: each of these keeps one.
    const std::vector<std::vector<std::string>> spans{
        {"-t", "0.05"}, {"--frames", "1"}, {"--start", "0.2"}};
    for (std::vector<std::string> arguments : spans) {
        const std::string name = "one" + arguments[0] + ".png";
        arguments.push_back(Work("clip.mp4"));
        arguments.push_back(Work(name));
        const ChildRun result = Run(arguments);
        ASSERT_EQ(result.exitStatus, 0) << name << ": " << result.errors;
        EXPECT_TRUE(fs::exists(Work(name))) << name;
    }
    EXPECT_EQ(work.Entries().size(), 5u);
}

TEST_F(FfglrenderVideoTest, VideoFramesGetTheVideosHostTime) {
    MakeClip();
    const ChildRun result =
        Run({"--plugin", testPlugins + "/KorvoTestHostTime.so", Work("clip.mp4"), Work("frames/")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    // 0, 0.1 and 0.2 seconds.
    EXPECT_NEAR(RedOf(Work("frames/clip_0001.png")), 0, 1);
    EXPECT_NEAR(RedOf(Work("frames/clip_0002.png")), 26, 1);
    EXPECT_NEAR(RedOf(Work("frames/clip_0003.png")), 51, 1);
    EXPECT_EQ(headless::ReadPng(Work("frames/clip_0001.png")).Width(), 32u);
}

TEST_F(FfglrenderVideoTest, Vp9AlphaIsKept) {
    // Alpha rising from 0 at the left edge by 8 a column.
    const ChildRun made = RunChild({"ffmpeg", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                                    "testsrc=size=32x24:rate=10", "-frames:v", "2", "-vf",
                                    "format=yuva420p,geq=lum='lum(X,Y)':a='X*8'", "-c:v",
                                    "libvpx-vp9", "-pix_fmt", "yuva420p", Work("alpha.webm")});
    ASSERT_EQ(made.exitStatus, 0) << made.errors;
    const ChildRun result =
        Run({"--set", "Mix=0", "--set", "Inertia=0", Work("alpha.webm"), Work("frames/")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    const headless::Image frame = headless::ReadPng(Work("frames/alpha_0001.png"));
    EXPECT_NEAR(frame.Pixel(2, 12).a, 16, 4);
    EXPECT_NEAR(frame.Pixel(20, 12).a, 160, 4);
}

TEST_F(FfglrenderVideoTest, AnamorphicVideoRendersAtTheSizeItShows) {
    // PAL widescreen pixels, 16/15 as wide as high: 32 stored columns show as 34.
    MakeClip({"-frames:v", "2", "-vf", "setsar=16/15"}, "wide.mp4");
    const ChildRun shown = Run({Work("wide.mp4"), Work("shown.mp4")});
    ASSERT_EQ(shown.exitStatus, 0) << shown.errors;
    EXPECT_EQ(Probe(Work("shown.mp4")),
              "width=34\nheight=24\navg_frame_rate=10/1\nnb_read_frames=2\n");
    const ChildRun halved = Run({"--size", "x12", Work("wide.mp4"), Work("halved.mp4")});
    ASSERT_EQ(halved.exitStatus, 0) << halved.errors;
    EXPECT_EQ(Probe(Work("halved.mp4")),
              "width=18\nheight=12\navg_frame_rate=10/1\nnb_read_frames=2\n");
}

TEST_F(FfglrenderVideoTest, VariableFrameRateIsWarnedAboutWithTheRateUsed) {
    // A transport stream's packet times come with a trailing comma.
    for (const char* name : {"variable.mkv", "variable.ts"}) {
        SCOPED_TRACE(name);
        // Three frames 0.1 s apart, then three 0.3 s apart.
        MakeClip({"-frames:v", "6", "-vf", "settb=1/1000,setpts=if(lt(N\\,3)\\,N\\,3*N-6)*100",
                  "-fps_mode", "passthrough", "-bf", "0"},
                 name);
        const ChildRun result = Run({"-y", Work(name), Work("out.mp4")});
        ASSERT_EQ(result.exitStatus, 0) << result.errors;
        EXPECT_EQ(result.errors, "ffglrender: warning: " + Work(name) +
                                     ": its frame rate varies; its frames are rendered at a "
                                     "constant 10 frames per second, so their timing changes\n");
    }
}

// ffmpeg makes the JPEG; the picture itself is read without it.
TEST_F(FfglrenderVideoTest, JpegRendersUprightAsItsExifOrientationSays) {
    // White above black, stored as a camera held a quarter turn clockwise stores it.
    const ChildRun made = RunChild({"ffmpeg", "-nostdin", "-loglevel", "error", "-f", "lavfi", "-i",
                                    "color=white:size=32x12,pad=32:24:0:0:black", "-frames:v", "1",
                                    "-q:v", "2", Work("stored.jpg")});
    ASSERT_EQ(made.exitStatus, 0) << made.errors;
    const std::string stored = FileBytes(Work("stored.jpg"));
    const std::vector<unsigned char> turned = testsupport::WithExifSegment(
        {stored.begin(), stored.end()}, testsupport::ExifOrientationBlock(6, true));
    WriteText(Work("portrait.jpg"), {turned.begin(), turned.end()});
    const ChildRun result =
        Run({"--set", "Mix=0", "--set", "Inertia=0", Work("portrait.jpg"), Work("out.png")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    const headless::Image output = headless::ReadPng(Work("out.png"));
    ASSERT_EQ(output.Width(), 24u);
    ASSERT_EQ(output.Height(), 32u);
    EXPECT_GT(output.Pixel(20, 16).r, 240);
    EXPECT_LT(output.Pixel(3, 16).r, 15);
}

TEST_F(FfglrenderVideoTest, SizeChangingPartWayKeepsEachFramesShapeWithAWarning) {
    // Two transport stream clips joined end to end, the second narrower and white, timed on
    // from the first.
    const std::vector<std::string> clip{"-frames:v", "3", "-bf", "0", "-c:v", "libx264"};
    MakeClip(clip, "wide.ts");
    std::vector<std::string> narrow = clip;
    narrow.insert(narrow.end(), {"-vf", "scale=16:24,setsar=1,drawbox=c=white:t=fill",
                                 "-output_ts_offset", "0.3"});
    MakeClip(narrow, "narrow.ts");
    WriteText(Work("joined.ts"), FileBytes(Work("wide.ts")) + FileBytes(Work("narrow.ts")));
    const ChildRun result =
        Run({"--set", "Mix=0", "--set", "Inertia=0", Work("joined.ts"), Work("frames/")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(result.errors, "ffglrender: warning: " + Work("joined.ts") +
                                 ": its frame size changes (32x24 and 16x24); every frame is "
                                 "fitted into 32x24, keeping its shape, between black bars\n");
    const headless::Image narrowFrame = headless::ReadPng(Work("frames/joined_0004.png"));
    ASSERT_EQ(narrowFrame.Width(), 32u);
    ASSERT_EQ(narrowFrame.Height(), 24u);
    // 16 columns of white between two bars of 8.
    EXPECT_LT(narrowFrame.Pixel(3, 12).r, 10);
    EXPECT_GT(narrowFrame.Pixel(16, 12).r, 240);
    EXPECT_LT(narrowFrame.Pixel(28, 12).r, 10);
    EXPECT_TRUE(fs::exists(Work("frames/joined_0006.png")));
}

TEST_F(FfglrenderVideoTest, PictureRepeatedIntoAVideo) {
    const ChildRun result = Run({"--frames", "4", "--fps", "25", Input(), Work("still.mov")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(Probe(Work("still.mov")),
              "width=24\nheight=16\navg_frame_rate=25/1\nnb_read_frames=4\n");
}

// The loudest sample of the output's audio from start for a while, in dB; ffmpeg says
// "-inf" for digital silence, which reads as a very low number.
double LoudestDecibels(const std::string& path, const std::string& start) {
    const ChildRun measured =
        RunChild({"ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-ss", start, "-t", "0.3", "-i",
                  path, "-map", "0:a", "-af", "volumedetect", "-f", "null", "-"},
                 toolsupport::ChildProcess::Output::PipeWithErrors);
    const size_t at = measured.output.find("max_volume: ");
    if (measured.exitStatus != 0 || at == std::string::npos)
        return 0.0;
    const std::string value = measured.output.substr(at + 12);
    return value.rfind("-inf", 0) == 0 ? -1000.0 : std::stod(value);
}

TEST_F(FfglrenderVideoTest, NewFrameRateRetimesTheAudioWithTheVideo) {
    // Two seconds of picture; the tone sounds only in the first. Rendered at twice the rate the
    // video lasts one second, and the tone must end half way with the frames it belonged to.
    MakeClip({"-f", "lavfi", "-i", "aevalsrc=sin(440*2*PI*t)*lt(t\\,1):s=44100", "-t", "2", "-c:a",
              "aac"},
             "tone.mp4");
    const ChildRun result = Run({"--plugin", testPlugins + "/KorvoTestHostTime.so", "--fps", "20",
                                 Work("tone.mp4"), Work("fast.mp4")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    const double video = StreamSeconds(Work("fast.mp4"), "video");
    EXPECT_NEAR(video, 1.0, 0.01);
    // Within two audio frames of 1024 samples.
    EXPECT_NEAR(StreamSeconds(Work("fast.mp4"), "audio"), video, 0.05);
    EXPECT_GT(LoudestDecibels(Work("fast.mp4"), "0.1"), -10.0);
    EXPECT_LT(LoudestDecibels(Work("fast.mp4"), "0.6"), -60.0);
}

TEST_F(FfglrenderVideoTest, RateFarFromTheFilesLeavesTheAudioOutWithAWarning) {
    MakeClip({"-f", "lavfi", "-i", "aevalsrc=sin(440*2*PI*t):s=44100", "-t", "2", "-c:a", "aac"},
             "tone.mp4");
    // A twentieth of the speed: the audio would be slowed twenty times.
    const ChildRun result =
        Run({"--fps", "0.5", "--frames", "3", Work("tone.mp4"), Work("slow.mp4")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    const std::vector<std::string> lines = Lines(result.errors);
    ASSERT_EQ(lines.size(), 1u) << result.errors;
    EXPECT_NE(lines[0].find("at 0.05 times its speed; its audio is left out"), std::string::npos)
        << lines[0];
    EXPECT_EQ(StreamSeconds(Work("slow.mp4"), "audio"), -1.0);
}

// An ffprobe that does not answer (a stalled network drive): a termination request still ends
// the run at once, and reaches ffprobe even when it was sent to ffglrender alone.
TEST_F(FfglrenderVideoTest, InterruptionReachesTheProgramItWaitsFor) {
    MakeClip();
    fs::create_directory(Work("stalled"));
    const std::string probe = Work("stalled/ffprobe");
    WriteText(probe, "#!/bin/sh\n"
                     "trap 'kill $!; echo signalled > \"$0.signalled\"; exit 1' INT TERM\n"
                     "sleep 30 & wait\n");
    fs::permissions(probe, fs::perms::owner_all);
    const auto started = std::chrono::steady_clock::now();
    // --foreground: the request goes to ffglrender only, not to its whole process group.
    const ChildRun result =
        RunChild({"timeout", "-s", "KILL", "20", "timeout", "--foreground", "--preserve-status",
                  "-s", "TERM", "1", FFGLRENDER_PATH, Work("clip.mp4"), Work("out.mp4")},
                 toolsupport::ChildProcess::Output::Pipe,
                 {{"PATH", Work("stalled") + ":" + std::getenv("PATH")}});
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(result.exitStatus, 130) << result.errors;
    EXPECT_NE(result.errors.find("interrupted by signal 15"), std::string::npos) << result.errors;
    EXPECT_TRUE(fs::exists(probe + ".signalled"));
    EXPECT_FALSE(fs::exists(Work("out.mp4")));
}

TEST_F(FfglrenderVideoTest, StartAndDurationCutVideoAndAudio) {
    MakeClip({"-f", "lavfi", "-i", "aevalsrc=sin(440*2*PI*t)*lt(t\\,1):s=44100", "-t", "2", "-c:a",
              "aac"},
             "tone.mp4");
    const ChildRun result = Run({"--plugin", testPlugins + "/KorvoTestHostTime.so", "--start",
                                 "0:00.5", "--duration", "1", Work("tone.mp4"), Work("part.mp4")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    EXPECT_EQ(Probe(Work("part.mp4")),
              "width=32\nheight=24\navg_frame_rate=10/1\nnb_read_frames=10\n");
    EXPECT_NEAR(StreamSeconds(Work("part.mp4"), "audio"), 1.0, 0.05);
    // The cut starts half a second into the tone, which ends after one second.
    EXPECT_GT(LoudestDecibels(Work("part.mp4"), "0.1"), -10.0);
    EXPECT_LT(LoudestDecibels(Work("part.mp4"), "0.6"), -60.0);
}

TEST_F(FfglrenderVideoTest, StartPastTheEndIsRefused) {
    MakeClip();
    const ChildRun result = Run({"--start", "5", Work("clip.mp4"), Work("part.mp4")});
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.errors.find("past the end"), std::string::npos) << result.errors;
    EXPECT_FALSE(fs::exists(Work("part.mp4")));
}

TEST_F(FfglrenderVideoTest, VideoThatEndsEarlyIsWarnedAboutWithTheFramesRead) {
    // Every frame a key frame and the index in front: a cut file still decodes up to the cut.
    MakeClip({"-frames:v", "20", "-g", "1", "-movflags", "+faststart"}, "whole.mp4");
    std::string bytes = FileBytes(Work("whole.mp4"));
    bytes.resize(bytes.size() / 2);
    WriteText(Work("cut.mp4"), bytes);
    const ChildRun result = Run({Work("cut.mp4"), Work("frames/")});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    const std::vector<std::string> lines = Lines(result.errors);
    ASSERT_EQ(lines.size(), 1u) << result.errors;
    EXPECT_EQ(
        lines[0].rfind("ffglrender: warning: " + Work("cut.mp4") + ": the video ended after ", 0),
        0u)
        << lines[0];
    EXPECT_NE(lines[0].find(" of 20 frames"), std::string::npos) << lines[0];
}

TEST_F(FfglrenderVideoTest, StartGivesTheFramesOfTheWholeDecodeWithoutComplaint) {
    // Open GOPs: the frames after the key frame at 1 s that come first in decoding order refer to
    // the GOP before it, which a seek to it skips, and ffmpeg complains about them.
    MakeClip({"-frames:v", "30", "-c:v", "libx264", "-g", "10", "-bf", "3", "-x264-params",
              "open_gop=1:scenecut=0"});
    // The reference: ffmpeg decoding from the beginning, frames 11 to 13 as pictures.
    const ChildRun decoded =
        RunChild({"ffmpeg", "-nostdin", "-loglevel", "error", "-i", Work("clip.mp4"), "-vf",
                  "select=between(n\\,10\\,12)", "-fps_mode", "passthrough", Work("ref_%d.png")});
    ASSERT_EQ(decoded.exitStatus, 0) << decoded.errors;
    const ChildRun reference = Run({"--fps", "10", Work("ref_%d.png"), Work("reference/")});
    ASSERT_EQ(reference.exitStatus, 0) << reference.errors;
    const ChildRun part = Run({"--start", "1", "--frames", "3", Work("clip.mp4"), Work("part/")});
    ASSERT_EQ(part.exitStatus, 0) << part.errors;
    EXPECT_EQ(part.errors, "");
    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_TRUE(
            SamePixels(headless::ReadPng(Work("part/clip_000" + std::to_string(frame) + ".png")),
                       headless::ReadPng(Work("reference/ref_" + std::to_string(frame) + ".png"))));
    }
}

struct EncodingCase {
    const char* label;
    std::vector<std::string> options;
    uint32_t pictureWidth;
    uint32_t pictureHeight;
    const char* output;
    // ffprobe's width, height and pixel format of the result.
    const char* probed;
};

class VideoEncodingTest : public FfglrenderVideoTest,
                          public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(VideoEncodingTest, PlayersGetAFormatTheyOpen) {
    const EncodingCase& encoding = GetParam();
    headless::WritePng(RoundTripPicture(encoding.pictureWidth, encoding.pictureHeight),
                       Work("picture.png"));
    std::vector<std::string> arguments = encoding.options;
    for (const std::string& argument :
         {std::string("--frames"), std::string("2"), Work("picture.png"), Work(encoding.output)})
        arguments.push_back(argument);
    const ChildRun result = Run(arguments);
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    const ChildRun probed =
        RunChild({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                  "stream=width,height,pix_fmt", "-of", "csv=p=0", Work(encoding.output)});
    EXPECT_EQ(probed.output, std::string(encoding.probed) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Formats, VideoEncodingTest,
    ::testing::Values(
        EncodingCase{"EvenSides", {}, 24, 16, "even.mp4", "24,16,yuv420p"},
        // An odd side gains a column or row repeating the edge rather than being stretched.
        EncodingCase{"OddSidesPadded", {}, 23, 15, "odd.mp4", "24,16,yuv420p"},
        EncodingCase{
            "FullColourOnRequest", {"--pix-fmt", "yuv444p"}, 23, 15, "full.mkv", "23,15,yuv444p"},
        EncodingCase{
            "HalfColourAcross", {"--pix-fmt", "yuv422p"}, 23, 15, "half.mov", "24,15,yuv422p"},
        EncodingCase{"Vp9WithQuality", {"--crf", "40"}, 24, 16, "clip.webm", "24,16,yuv420p"}),
    [](const ::testing::TestParamInfo<EncodingCase>& info) { return info.param.label; });

TEST_F(FfglrenderVideoTest, LowerCrfMeansALargerFile) {
    MakeClip({"-frames:v", "5"});
    const ChildRun fine = Run({"--crf", "5", Work("clip.mp4"), Work("fine.mp4")});
    const ChildRun coarse = Run({"--crf", "45", Work("clip.mp4"), Work("coarse.mp4")});
    ASSERT_EQ(fine.exitStatus, 0) << fine.errors;
    ASSERT_EQ(coarse.exitStatus, 0) << coarse.errors;
    EXPECT_GT(fs::file_size(Work("fine.mp4")), fs::file_size(Work("coarse.mp4")));
}

TEST_F(FfglrenderVideoTest, VideoGoesToStandardOutput) {
    MakeClip();
    const ChildRun result = Run({"--format", "mkv", Work("clip.mp4"), "-"});
    ASSERT_EQ(result.exitStatus, 0) << result.errors;
    WriteText(Work("piped.mkv"), result.output);
    EXPECT_EQ(Probe(Work("piped.mkv")),
              "width=32\nheight=24\navg_frame_rate=10/1\nnb_read_frames=3\n");
}

} // namespace
} // namespace tooltest
