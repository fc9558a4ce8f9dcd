/*
 * Tests the image comparison that other tests rely on, both the measured difference and the pass
 * or fail verdict. A table of cases sits at or just past each limit. Failed comparisons write
 * pictures to disk, so the tests find the paths in the failure message and delete them.
 */
#include "ImageComparison.h"
#include "ImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

using headless::Image;
using headless::Rgba8;
using testsupport::ImageTolerance;

struct ComparisonCase {
    const char* name;
    Image actual;
    // The first number limits the largest channel difference, the second the mean over all
    // channels.
    ImageTolerance tolerance;
    bool matches;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const ComparisonCase& c, std::ostream* out) {
    *out << c.name;
}

const Rgba8 grey{100, 100, 100, 255};

// Column and row differ, so swapped coordinates would be noticed.
Image GreyWithOnePixel(Rgba8 colour) {
    Image image(4, 4, grey);
    image.SetPixel(2, 1, colour);
    return image;
}

// The failures here are on purpose: their pictures are not left behind.
void RemoveWrittenPictures(const std::string& message) {
    // These two texts must match the wording of the failure message, which is the only source of
    // the paths.
    const std::string written = "pictures written to ";
    const std::string separator = " and ";
    const size_t start = message.find(written);
    // A message without pictures, as for a match, leaves nothing to delete.
    if (start == std::string::npos)
        return;
    const std::string paths = message.substr(start + written.size());
    const size_t split = paths.find(separator);
    std::filesystem::remove(paths.substr(0, split));
    std::filesystem::remove(paths.substr(split + separator.size()));
}

class ImageComparisonTest : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(ImageComparisonTest, HoldsBothLimits) {
    const ComparisonCase& c = GetParam();
    const ::testing::AssertionResult result =
        testsupport::ImagesMatch(c.actual, Image(4, 4, grey), c.tolerance, c.name);
    // The cast is needed because AssertionResult converts to bool only explicitly.
    EXPECT_EQ(static_cast<bool>(result), c.matches) << result.message();
    RemoveWrittenPictures(result.message());
}

// Limits are inclusive: 103 against 100 is 3 and passes, 96 is 4 and fails. With every channel off
// by 1, the largest difference is allowed but the mean of 1.0 exceeds 0.5. Another size fails
// whatever the tolerance.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageComparisonTest,
    ::testing::Values(
        ComparisonCase{"Identical", Image(4, 4, grey), {0, 0.0}, true},
        ComparisonCase{
            "OneChannelAtTheLargestLimit", GreyWithOnePixel({103, 100, 100, 255}), {3, 1.0}, true},
        ComparisonCase{"OneChannelPastTheLargestLimit",
                       GreyWithOnePixel({96, 100, 100, 255}),
                       {3, 1.0},
                       false},
        ComparisonCase{
            "EveryChannelPastTheMeanLimit", Image(4, 4, {101, 101, 101, 254}), {1, 0.5}, false},
        ComparisonCase{"OtherSize", Image(4, 3, grey), {255, 255.0}, false}),
    [](const ::testing::TestParamInfo<ComparisonCase>& info) { return info.param.name; });

TEST(ImageDifferenceTest, LocatesTheLargestDifferenceAndAveragesOverEveryChannel) {
    Image actual = GreyWithOnePixel({100, 100, 93, 255});
    actual.SetPixel(0, 3, Rgba8{100, 100, 100, 251});
    const headless::ImageDifference difference =
        headless::MeasureDifference(actual, Image(4, 4, grey));
    EXPECT_EQ(difference.largest, 7);
    EXPECT_EQ(difference.largestX, 2u);
    EXPECT_EQ(difference.largestY, 1u);
    // Blue is off by 7 in one pixel and alpha by 4 in another, 11 in total, spread over 4 x 4
    // pixels of 4 channels.
    EXPECT_DOUBLE_EQ(difference.mean, 11.0 / 64.0);
    EXPECT_TRUE(difference.Within({7, 11.0 / 64.0}));
    // The mean is well inside its limit, but one limit exceeded is enough.
    EXPECT_FALSE(difference.Within({6, 1.0}));
}

TEST(ImageComparisonArtifactTest, FailureLeavesBothPicturesAndSaysWhere) {
    const Image expected(3, 2, grey);
    const Image actual = Image(3, 2, Rgba8{0, 0, 0, 255});
    const ::testing::AssertionResult result =
        testsupport::ImagesMatch(actual, expected, {0, 0.0}, "artifact");
    ASSERT_FALSE(result);
    const std::filesystem::path directory = std::filesystem::absolute("test-artifacts");
    // The files are named after the running test, so renaming this test means changing this text
    // too.
    const std::string stem = "ImageComparisonArtifactTest.FailureLeavesBothPicturesAndSaysWhere";
    const std::filesystem::path actualPath = directory / (stem + ".artifact.actual.png");
    const std::filesystem::path expectedPath = directory / (stem + ".artifact.expected.png");
    EXPECT_NE(std::string(result.message()).find(actualPath.string()), std::string::npos)
        << result.message();
    EXPECT_EQ(headless::ReadPng(actualPath).Pixel(1, 1), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(headless::ReadPng(expectedPath).Pixel(1, 1), grey);
    RemoveWrittenPictures(result.message());
    // Confirms that the clean-up found the path in the message.
    EXPECT_FALSE(std::filesystem::exists(actualPath));
}

} // namespace
