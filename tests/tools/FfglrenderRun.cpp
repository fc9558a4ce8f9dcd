/*
 * Makes the input picture for the ffglrender tests, starts the built program as a child process
 * and compares what it wrote. SetUp puts the picture in the scratch folder, so a test body can
 * pass Input() to Run and read results back by their Work() paths. The video fixture does the same
 * once ffmpeg and ffprobe are found; MakeClip then gives it a clip, and the ffprobe helpers
 * describe what came out.
 */
#include "FfglrenderRun.h"

#include "ImageFile.h"

#include <fstream>
#include <sstream>

namespace tooltest {

using headless::Image;
using headless::Rgba8;
using toolsupport::ChildProcess;
using toolsupport::ChildRun;
using toolsupport::RunChild;

Image RoundTripPicture(uint32_t width, uint32_t height) {
    Image picture(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            if (x < 4)
                continue;
            // Alpha 85 is a third of 255, so 210 premultiplies to 70 and divides back to 210. y *
            // 15 stays a multiple of three up to y = 17; beyond that the byte wraps.
            if (x < 8)
                picture.SetPixel(x, y, Rgba8{uint8_t(x * 30), uint8_t(y * 15), 201, 85});
            else
                picture.SetPixel(x, y,
                                 Rgba8{uint8_t(x * 10), uint8_t(y * 16), uint8_t(x * y), 255});
        }
    return picture;
}

// Loops over the size of a, so b must be at least as large; SamePixels compares the sizes first.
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
    // A closing newline adds no empty entry and an empty text gives none, so a size of 1 means
    // exactly one line.
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void FfglrenderTest::SetUp() {
    headless::WritePng(RoundTripPicture(), Input());
}

ChildRun FfglrenderTest::Run(const std::vector<std::string>& arguments,
                             const toolsupport::EnvironmentChanges& environment) {
    std::vector<std::string> argv{FFGLRENDER_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return RunChild(argv, ChildProcess::Output::Pipe, environment);
}

void FfglrenderVideoTest::SetUp() {
    // The skip returns before the base SetUp, and GoogleTest then leaves out the test body.
    if (!ChildProcess::IsAvailable("ffmpeg") || !ChildProcess::IsAvailable("ffprobe"))
        GTEST_SKIP() << "ffmpeg and ffprobe are not installed";
    FfglrenderTest::SetUp();
}

void FfglrenderVideoTest::MakeClip(const std::vector<std::string>& extraArguments,
                                   const std::string& name) {
    std::vector<std::string> arguments{"ffmpeg",    "-nostdin", "-hide_banner",
                                       "-loglevel", "error",    "-f",
                                       "lavfi",     "-i",       "testsrc=size=32x24:rate=10"};
    // Placed after the first input, these can add a second input as well as output options.
    // testsrc has no end of its own, so a caller replacing the default must set another limit,
    // such as -t 2.
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    for (const char* argument : {"-pix_fmt", "yuv420p"})
        arguments.emplace_back(argument);
    arguments.push_back(Work(name));
    const ChildRun made = RunChild(arguments);
    ASSERT_EQ(made.exitStatus, 0) << made.errors;
}

std::string FfglrenderVideoTest::Probe(const std::string& path) {
    const ChildRun probed =
        RunChild({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_frames",
                  "-show_entries", "stream=width,height,nb_read_frames,avg_frame_rate", "-of",
                  "default=noprint_wrappers=1", path});
    EXPECT_EQ(probed.exitStatus, 0) << probed.errors;
    return probed.output;
}

double FfglrenderVideoTest::StreamSeconds(const std::string& path, const std::string& type) {
    const ChildRun probed =
        RunChild({"ffprobe", "-v", "error", "-select_streams", type.substr(0, 1) + ":0",
                  "-show_entries", "stream=duration", "-of", "csv=p=0", path});
    EXPECT_EQ(probed.exitStatus, 0) << probed.errors;
    // std::stod throws on an empty string, so a stream without output reads as -1.
    return std::stod(probed.output.empty() ? std::string("-1") : probed.output);
}

} // namespace tooltest
