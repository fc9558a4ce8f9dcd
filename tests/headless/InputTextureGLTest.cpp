/*
 * Checks how a picture is uploaded into a texture that may be larger than it: the pixels start at
 * the lower left, the margin keeps one colour, and the caller's GL state is unchanged afterwards.
 * The content tests upload a numbered picture, read the whole texture back with ReadTexture and
 * compare it with zero tolerance. A texture is released by hand at the end of its test, while the
 * fixture's GL context is still there.
 */
#include "GLStateSnapshot.h"
#include "GLTest.h"
#include "ImageComparison.h"
#include "InputTexture.h"
#include "TextureReadback.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using headless::Image;
using headless::InputTexture;
using headless::Rgba8;

// Red grows with the column and green with the row, so a shifted, flipped or transposed upload
// cannot match: pixel (2, 1) is {12, 101, 33, 255}.
Image NumberedPicture(uint32_t width, uint32_t height) {
    Image picture(width, height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
            picture.SetPixel(x, y,
                             Rgba8{uint8_t(10 + x), uint8_t(100 + y), uint8_t(x * 16 + y), 255});
    return picture;
}

using InputTextureGLTest = testsupport::GLTest;

TEST_F(InputTextureGLTest, PictureSitsLowerLeftInALargerClearedTexture) {
    const Image picture = NumberedPicture(3, 2);
    const headless::GLStateSnapshot before = headless::GLStateSnapshot::Capture();
    InputTexture texture = InputTexture::Create(picture, 8, 4);
    EXPECT_TRUE(
        headless::DescribeDifferences(before, headless::GLStateSnapshot::Capture()).empty());

    // Picture size and hardware size are kept apart, because a plugin needs their ratio to find
    // the picture: here it covers 3/8 of the width and half of the height.
    const FFGLTextureStruct description = texture.Description();
    EXPECT_EQ(description.Width, 3u);
    EXPECT_EQ(description.Height, 2u);
    EXPECT_EQ(description.HardwareWidth, 8u);
    EXPECT_EQ(description.HardwareHeight, 4u);
    EXPECT_NE(description.Handle, 0u);

    // The default fill stands for the cleared margin, so stray texels outside the 3 by 2 picture
    // fail the comparison too.
    Image expected(8, 4);
    for (uint32_t y = 0; y < picture.Height(); ++y)
        for (uint32_t x = 0; x < picture.Width(); ++x)
            expected.SetPixel(x, y, picture.Pixel(x, y));
    // An RGBA8 upload and readback is exact.
    EXPECT_TRUE(
        testsupport::ImagesMatch(ReadTexture(texture.Name(), 8, 4), expected, {0, 0.0}, "texture"));
    texture.Release();
    EXPECT_EQ(texture.Description().Handle, 0u);
}

TEST_F(InputTextureGLTest, MarginCanHoldAColourAPluginMustNeverShow) {
    const Image picture = NumberedPicture(2, 2);
    // Red is only 10 or 11 in the picture, so this margin cannot be mistaken for picture content.
    const Rgba8 margin{255, 0, 255, 255};
    InputTexture texture = InputTexture::Create(picture, 3, 4, margin);
    Image expected(3, 4, margin);
    for (uint32_t y = 0; y < 2; ++y)
        for (uint32_t x = 0; x < 2; ++x)
            expected.SetPixel(x, y, picture.Pixel(x, y));
    EXPECT_TRUE(
        testsupport::ImagesMatch(ReadTexture(texture.Name(), 3, 4), expected, {0, 0.0}, "margin"));
    texture.Release();
}

TEST_F(InputTextureGLTest, HardwareSizeSmallerThanThePictureIsRefused) {
    const Image picture = NumberedPicture(4, 4);
    // One short side is enough to refuse: here the width does not fit although the height does,
    // and below it is the other way round.
    EXPECT_THROW(InputTexture::Create(picture, 2, 8), std::runtime_error);
    EXPECT_THROW(InputTexture::Create(picture, 8, 3), std::runtime_error);
}

TEST_F(InputTextureGLTest, ReplaceRefillsTheSameTextureWithAPictureOfItsSize) {
    // The first fill has red 1 and the next picture starts at red 10, so any pixel left over from
    // before shows.
    InputTexture texture = InputTexture::Create(Image(3, 2, Rgba8{1, 2, 3, 4}), 4, 4);
    const GLuint name = texture.Name();
    const Image next = NumberedPicture(3, 2);
    const headless::GLStateSnapshot before = headless::GLStateSnapshot::Capture();
    texture.Replace(next);
    EXPECT_TRUE(
        headless::DescribeDifferences(before, headless::GLStateSnapshot::Capture()).empty());
    EXPECT_EQ(texture.Name(), name);

    Image expected(4, 4);
    for (uint32_t y = 0; y < next.Height(); ++y)
        for (uint32_t x = 0; x < next.Width(); ++x)
            expected.SetPixel(x, y, next.Pixel(x, y));
    // An RGBA8 upload and readback is exact; the margin stays cleared.
    EXPECT_TRUE(
        testsupport::ImagesMatch(ReadTexture(texture.Name(), 4, 4), expected, {0, 0.0}, "texture"));
    // A 2 by 3 picture has the same six pixels and would fit into the 4 by 4 texture, so the
    // refusal has to come from comparing width and height.
    EXPECT_THROW(texture.Replace(NumberedPicture(2, 3)), std::runtime_error);
    texture.Release();
}

TEST_F(InputTextureGLTest, MoveHandsOverTheTexture) {
    InputTexture first = InputTexture::Create(NumberedPicture(2, 2));
    const GLuint name = first.Name();
    InputTexture second = std::move(first);
    // The source must give up the name, or two objects would own one texture; only the second is
    // released.
    EXPECT_EQ(first.Name(), 0u);
    EXPECT_EQ(second.Name(), name);
    second.Release();
}

} // namespace
