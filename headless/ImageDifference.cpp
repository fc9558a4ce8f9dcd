/*
 * Compares two pictures byte by byte and puts the result into words. Describe expects the same two
 * images that MeasureDifference was given, since it reads their sizes from them when they did not
 * match.
 */
#include "ImageDifference.h"

#include <cstdlib>
#include <sstream>

namespace headless {

ImageDifference MeasureDifference(const Image& actual, const Image& expected) {
    ImageDifference difference;
    // Nothing is compared here, so largest and mean stay 0; sameSize is what makes Within answer
    // false.
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        difference.sameSize = false;
        return difference;
    }
    size_t largestAt = 0;
    double sum = 0.0;
    for (size_t i = 0; i < actual.ByteSize(); ++i) {
        const int channel = std::abs(int{actual.Data()[i]} - int{expected.Data()[i]});
        sum += channel;
        // Strictly greater, so among equal differences the first one wins: the lowest row, then
        // the leftmost pixel.
        if (channel > difference.largest) {
            difference.largest = channel;
            largestAt = i;
        }
    }
    difference.mean = actual.ByteSize() != 0 ? sum / double(actual.ByteSize()) : 0.0;
    // Avoids dividing by zero for an empty image. With a width of 4, byte 27 lies in pixel 6,
    // which is x 2, y 1.
    if (actual.Width() != 0) {
        const size_t pixel = largestAt / 4;
        difference.largestX = static_cast<uint32_t>(pixel % actual.Width());
        difference.largestY = static_cast<uint32_t>(pixel / actual.Width());
    }
    return difference;
}

std::string Describe(const ImageDifference& difference, ImageTolerance tolerance,
                     const Image& actual, const Image& expected) {
    std::ostringstream text;
    if (!difference.sameSize) {
        text << "size " << actual.Width() << "x" << actual.Height() << ", expected "
             << expected.Width() << "x" << expected.Height();
        return text.str();
    }
    text << "largest channel difference " << difference.largest << " (allowed "
         << tolerance.largestChannelDifference << ") at x " << difference.largestX << ", y "
         << difference.largestY << " from the bottom; mean " << difference.mean << " (allowed "
         << tolerance.meanChannelDifference << ")";
    return text.str();
}

} // namespace headless
