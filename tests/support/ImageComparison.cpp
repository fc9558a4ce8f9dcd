#include "ImageComparison.h"

#include "ImageFile.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <sstream>

namespace testsupport {
namespace {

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
    std::ostringstream failure;
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        failure << label << ": size " << actual.Width() << "x" << actual.Height() << ", expected "
                << expected.Width() << "x" << expected.Height();
    } else {
        int largest = 0;
        size_t largestAt = 0;
        double sum = 0.0;
        for (size_t i = 0; i < actual.ByteSize(); ++i) {
            const int difference = std::abs(int{actual.Data()[i]} - int{expected.Data()[i]});
            sum += difference;
            if (difference > largest) {
                largest = difference;
                largestAt = i;
            }
        }
        const double mean = actual.ByteSize() != 0 ? sum / double(actual.ByteSize()) : 0.0;
        if (largest <= tolerance.largestChannelDifference &&
            mean <= tolerance.meanChannelDifference)
            return ::testing::AssertionSuccess();
        const size_t pixel = largestAt / 4;
        failure << label << ": largest channel difference " << largest << " (allowed "
                << tolerance.largestChannelDifference << ") at x " << pixel % actual.Width()
                << ", y " << pixel / actual.Width() << " from the bottom; mean " << mean
                << " (allowed " << tolerance.meanChannelDifference << ")";
    }
    failure << "; " << WriteArtifacts(actual, expected, label);
    return ::testing::AssertionFailure() << failure.str();
}

} // namespace testsupport
