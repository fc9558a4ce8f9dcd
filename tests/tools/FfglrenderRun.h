// What the tests of ffglrender as a process share: a fixture with a scratch folder holding a small
// input picture, running the built program, and reading pictures back.
#pragma once

#include "ChildProcess.h"
#include "Image.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tooltest {

inline const std::string testPlugins = KORVO_TEST_PLUGIN_DIR;

// Opaque colours, transparent black and, at alpha 85, colours that are multiples of three: the
// pixels that come back unchanged from premultiplying and dividing again.
headless::Image RoundTripPicture(uint32_t width = 24, uint32_t height = 16);

size_t DifferingPixels(const headless::Image& a, const headless::Image& b);
bool SamePixels(const headless::Image& a, const headless::Image& b);
std::vector<std::string> Lines(const std::string& text);
std::string FileBytes(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

class FfglrenderTest : public ::testing::Test {
protected:
    void SetUp() override;

    // ffglrender with these arguments, its standard output and error kept apart.
    static toolsupport::ChildRun Run(const std::vector<std::string>& arguments,
                                     const toolsupport::EnvironmentChanges& environment = {});
    std::string Input() const { return (work / "in.png").string(); }
    std::string Work(const std::string& name) const { return (work / name).string(); }

    testsupport::ScratchFolder work;
};

// For tests that need ffmpeg and ffprobe: skipped without them.
class FfglrenderVideoTest : public FfglrenderTest {
protected:
    void SetUp() override;

    // Three frames of ffmpeg's own test picture at 10 frames per second, as clip.mp4.
    void MakeClip(const std::vector<std::string>& extraArguments = {"-frames:v", "3"},
                  const std::string& name = "clip.mp4");
    // "key=value" lines of ffprobe about the first video stream.
    std::string Probe(const std::string& path);
    // The duration ffprobe states for the first stream of that type.
    double StreamSeconds(const std::string& path, const std::string& type);
};

} // namespace tooltest
