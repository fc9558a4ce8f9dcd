/*
 * Checks the conversion between straight and premultiplied alpha on images of one pixel, so each
 * expectation is one colour worked out by hand. It covers each direction alone, then both in turn.
 */
#include "AlphaConversion.h"

#include <gtest/gtest.h>

namespace {

using headless::Image;
using headless::Rgba8;

Image OnePixel(Rgba8 colour) {
    return Image(1, 1, colour);
}

TEST(AlphaConversionTest, PremultipliesWithRounding) {
    // Each colour is scaled by alpha / 255 and rounded: 128 * 128 / 255 is 64.25, which gives 64.
    EXPECT_EQ(toolsupport::Premultiplied(OnePixel({255, 128, 0, 128})).Pixel(0, 0),
              (Rgba8{128, 64, 0, 128}));
    EXPECT_EQ(toolsupport::Premultiplied(OnePixel({10, 20, 30, 255})).Pixel(0, 0),
              (Rgba8{10, 20, 30, 255}));
    EXPECT_EQ(toolsupport::Premultiplied(OnePixel({200, 100, 50, 0})).Pixel(0, 0),
              (Rgba8{0, 0, 0, 0}));
}

TEST(AlphaConversionTest, UnpremultipliesAndLimitsColoursAboveAlpha) {
    // The inverse scales by 255 / alpha: 64 * 255 / 128 is 127.5 and rounds up to 128. Alpha 0
    // would divide by zero, so it gives transparent black.
    EXPECT_EQ(toolsupport::Unpremultiplied(OnePixel({64, 32, 0, 128})).Pixel(0, 0),
              (Rgba8{128, 64, 0, 128}));
    EXPECT_EQ(toolsupport::Unpremultiplied(OnePixel({9, 9, 9, 0})).Pixel(0, 0),
              (Rgba8{0, 0, 0, 0}));
    // Not a valid premultiplied colour; the straight colour cannot exceed full intensity.
    EXPECT_EQ(toolsupport::Unpremultiplied(OnePixel({200, 10, 0, 100})).Pixel(0, 0),
              (Rgba8{255, 26, 0, 100}));
}

TEST(AlphaConversionTest, RoundTripIsExactWhereTheDivisionIsExact) {
    // Opaque pixels, and at alpha 85 (a third) colours that are multiples of three.
    for (unsigned value = 0; value < 256; ++value) {
        const auto channel = static_cast<uint8_t>(value);
        const Rgba8 opaque{channel, channel, channel, 255};
        EXPECT_EQ(
            toolsupport::Unpremultiplied(toolsupport::Premultiplied(OnePixel(opaque))).Pixel(0, 0),
            opaque);
        // Rounds down to a multiple of three, so 200 becomes 198. At alpha 85 that premultiplies
        // to exactly 66 and comes back as 198.
        const auto third = static_cast<uint8_t>(value / 3 * 3);
        const Rgba8 translucent{third, third, third, 85};
        EXPECT_EQ(toolsupport::Unpremultiplied(toolsupport::Premultiplied(OnePixel(translucent)))
                      .Pixel(0, 0),
                  translucent);
    }
}

} // namespace
