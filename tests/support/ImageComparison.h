// Compares a rendered picture with the expected one, channel by channel. On failure both are
// written as PNG files under test-artifacts/ in the working directory, and the message says where.
#pragma once

#include "Image.h"
#include "ImageDifference.h"

#include <gtest/gtest.h>

#include <string>

namespace testsupport {

// Differences are in 8-bit channel steps (0..255). Each call states its own limits, with a
// comment naming what forced them.
using ImageTolerance = headless::ImageTolerance;

// label tells the comparisons of one test apart in the artifact names.
::testing::AssertionResult ImagesMatch(const headless::Image& actual,
                                       const headless::Image& expected, ImageTolerance tolerance,
                                       const std::string& label);

} // namespace testsupport
