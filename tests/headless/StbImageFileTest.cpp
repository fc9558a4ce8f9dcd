// The stb codecs the Windows host reads and writes pictures with, checked against libpng and
// TurboJPEG, which the Linux tools use: a picture must survive the trip between them unchanged,
// bottom row first on both sides.
#include "StbImageFile.h"
#include "ImageComparison.h"
#include "ImageFile.h"
#include "ScratchFolder.h"
#include "TwoBandJpeg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using headless::Image;
using headless::Rgba8;
using Path = std::filesystem::path;

// Every pixel different, alpha from transparent to opaque, and no symmetry that would hide a
// flipped or mirrored row order.
Image Asymmetric() {
    Image picture(7, 5);
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t x = 0; x < 7; ++x)
            picture.SetPixel(x, y,
                             Rgba8{uint8_t(x * 36), uint8_t(y * 60), uint8_t(x * 7 + y * 11),
                                   uint8_t((x * 5 + y) * 7)});
    return picture;
}

void WriteBytes(const Path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

struct PngTrip {
    const char* name;
    std::function<void(const Image&, const Path&)> write;
    std::function<Image(const Path&)> read;
};

void PrintTo(const PngTrip& c, std::ostream* out) {
    *out << c.name;
}

class StbPngTripTest : public ::testing::TestWithParam<PngTrip> {
protected:
    testsupport::ScratchFolder directory;
};

TEST_P(StbPngTripTest, KeepsEveryByte) {
    const Path path = directory / "trip.png";
    GetParam().write(Asymmetric(), path);
    // Translucent and transparent pixels keep their colour: neither side premultiplies.
    EXPECT_TRUE(testsupport::ImagesMatch(GetParam().read(path), Asymmetric(), {0, 0.0}, "trip"));
}

INSTANTIATE_TEST_SUITE_P(
    Directions, StbPngTripTest,
    ::testing::Values(PngTrip{"StbToLibpng", headless::stbimage::WritePng, headless::ReadPng},
                      PngTrip{"LibpngToStb", headless::WritePng, headless::stbimage::Read}),
    [](const ::testing::TestParamInfo<PngTrip>& info) { return info.param.name; });

TEST(StbImageFileTest, ShippedPhotographDecodesAsWithLibpng) {
    // It carries a colour profile, which neither decoder may apply differently: the Windows
    // check compares renders of it from both.
    const Path photograph = Path(KORVO_SOURCE_DIR) / "media" / "astronaut.png";
    EXPECT_TRUE(testsupport::ImagesMatch(headless::stbimage::Read(photograph),
                                         headless::ReadPng(photograph), {0, 0.0}, "photograph"));
}

TEST(StbImageFileTest, JpegReadsBottomRowFirstAsWithTurboJpeg) {
    testsupport::ScratchFolder directory;
    const Path path = directory / "bands.jpg";
    const std::vector<unsigned char> jpeg = headlesstest::TwoBandJpeg(16, 16);
    ASSERT_FALSE(jpeg.empty());
    WriteBytes(path, jpeg);
    const Image decoded = headless::stbimage::Read(path);
    ASSERT_EQ(decoded.Width(), 16u);
    EXPECT_LE(decoded.Pixel(8, 2).r, 2);
    EXPECT_GE(decoded.Pixel(8, 13).r, 253);
    // The two decoders round their inverse transforms differently near the band's edge.
    EXPECT_TRUE(testsupport::ImagesMatch(decoded, headless::ReadJpeg(path), {2, 0.5}, "bands"));
}

struct StbFailure {
    const char* name;
    std::vector<unsigned char> content; // empty: the file does not exist
    std::function<void(const Path&)> use;
};

void PrintTo(const StbFailure& c, std::ostream* out) {
    *out << c.name;
}

class StbFailureTest : public ::testing::TestWithParam<StbFailure> {
protected:
    testsupport::ScratchFolder directory;
};

TEST_P(StbFailureTest, ThrowsNamingTheFile) {
    const StbFailure& failure = GetParam();
    const Path path = directory / (std::string(failure.name) + ".bin");
    if (!failure.content.empty())
        WriteBytes(path, failure.content);
    try {
        failure.use(path);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StbFailureTest,
    ::testing::Values(StbFailure{"Missing",
                                 {},
                                 [](const Path& path) {
                                     headless::stbimage::Read(path);
                                 }},
                      StbFailure{"CorruptPng",
                                 {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3, 4},
                                 [](const Path& path) {
                                     headless::stbimage::Read(path);
                                 }},
                      StbFailure{"PlainText",
                                 {'h', 'e', 'l', 'l', 'o', '\n'},
                                 [](const Path& path) {
                                     headless::stbimage::Read(path);
                                 }},
                      StbFailure{"WriteIntoMissingFolder",
                                 {},
                                 [](const Path& path) {
                                     headless::stbimage::WritePng(Image(2, 2), path / "x");
                                 }},
                      StbFailure{"WriteEmpty",
                                 {},
                                 [](const Path& path) {
                                     headless::stbimage::WritePng(Image(), path);
                                 }}),
    [](const ::testing::TestParamInfo<StbFailure>& info) { return info.param.name; });

} // namespace
