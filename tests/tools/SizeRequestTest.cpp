/*
 * Checks how a size text is parsed, then resolved against a source's width and height into whole
 * pixels.
 */
#include "SizeRequest.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using ffglrender::SizeRequest;

TEST(SizeRequestTest, BothSidesOrOneAndTheAspect) {
    EXPECT_EQ(SizeRequest::Parse("640x360")->For(24, 16), std::make_pair(640u, 360u));
    EXPECT_EQ(SizeRequest::Parse("12x")->For(24, 16), std::make_pair(12u, 8u));
    // The missing width is 100 * 1920 / 1080 = 177.8, rounded to the nearest pixel rather than
    // cut.
    EXPECT_EQ(SizeRequest::Parse("x100")->For(1920, 1080), std::make_pair(178u, 100u));
    // A side worked out from the aspect is at least one pixel.
    EXPECT_EQ(SizeRequest::Parse("1x")->For(1000, 10), std::make_pair(1u, 1u));
    for (const char* refused :
         {"", "x", "640", "0x10", "10x0", "16385x10", "-5x5", "640X360", "6.5x4", "640x360x2"})
        EXPECT_FALSE(SizeRequest::Parse(refused).has_value()) << refused;
}

} // namespace
