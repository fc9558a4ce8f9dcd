/*
 * Measures how far two pictures differ and turns the result into a test assertion. Only a
 * comparison outside its tolerance touches the disk: both pictures are then saved under a name
 * made from the running test and the label, and the paths join the failure message.
 */
#include "ImageComparison.h"

#include "ImageFile.h"

#include <exception>
#include <filesystem>

namespace testsupport {
namespace {

// Null when no test is running, and then the label alone names the files. A slash left in the name
// would be taken for a folder: "Sizes/Draw.Fill/0.left half" becomes
// "Sizes_Draw.Fill_0.left_half".
std::string ArtifactStem(const std::string& label) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string stem = test != nullptr
                           ? std::string(test->test_suite_name()) + "." + test->name() + "." + label
                           : label;
    // Parameterised names carry slashes.
    for (char& c : stem)
        if (c == '/' || c == ' ')
            c = '_';
    return stem;
}

// Answers where the pictures went, or why they could not be written.
std::string WriteArtifacts(const headless::Image& actual, const headless::Image& expected,
                           const std::string& label) {
    // A disk error becomes part of the message, so that it cannot hide the comparison failure
    // being reported.
    try {
        const std::filesystem::path directory = std::filesystem::absolute("test-artifacts");
        std::filesystem::create_directories(directory);
        const std::string stem = ArtifactStem(label);
        const std::filesystem::path actualPath = directory / (stem + ".actual.png");
        const std::filesystem::path expectedPath = directory / (stem + ".expected.png");
        headless::WritePng(actual, actualPath);
        headless::WritePng(expected, expectedPath);
        return "pictures written to " + actualPath.string() + " and " + expectedPath.string();
    } catch (const std::exception& error) {
        return std::string("pictures not written: ") + error.what();
    }
}

} // namespace

::testing::AssertionResult ImagesMatch(const headless::Image& actual,
                                       const headless::Image& expected, ImageTolerance tolerance,
                                       const std::string& label) {
    const headless::ImageDifference difference = headless::MeasureDifference(actual, expected);
    if (difference.Within(tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << label << ": " << headless::Describe(difference, tolerance, actual, expected) << "; "
           << WriteArtifacts(actual, expected, label);
}

} // namespace testsupport
