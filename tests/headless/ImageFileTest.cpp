#include "ImageFile.h"
#include "ExifFixture.h"
#include "ExifOrientation.h"
#include "ImageComparison.h"
#include "ScratchFolder.h"
#include "TwoBandJpeg.h"

#include <gtest/gtest.h>

#include <ostream>
#include <png.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using headless::Image;
using headless::Rgba8;
using headlesstest::TwoBandJpeg;

class ImageFileTest : public ::testing::Test {
protected:
    // Only builds the path; nothing is created.
    std::filesystem::path File(const std::string& name) const { return directory / name; }

    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be read straight afterwards. Binary mode keeps newline bytes as they are.
    void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // Each test gets a new fixture object and with it a new folder object, so file names may
    // repeat between tests.
    testsupport::ScratchFolder directory;
};

TEST_F(ImageFileTest, PngRoundTripKeepsEveryByte) {
    Image picture(5, 3);
    // Each pixel gets its own mix of values, and all fit in a byte: the largest, alpha at column 4
    // of row 2, is 4 * 60 + 2 = 242.
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            picture.SetPixel(
                x, y,
                Rgba8{uint8_t(x * 50), uint8_t(y * 100), uint8_t(x + y), uint8_t(x * 60 + y)});
    headless::WritePng(picture, File("round.png"));
    // Translucent and fully transparent pixels keep their colour: no premultiplication.
    EXPECT_TRUE(testsupport::ImagesMatch(headless::ReadPng(File("round.png")), picture, {0, 0.0},
                                         "round-trip"));
}

// Reads the file with libpng and not with ReadPng, because a reader and writer that were both
// upside down would still agree in a round trip.
TEST_F(ImageFileTest, PngFileStoresTheTopRowFirst) {
    Image picture(2, 2);
    picture.SetPixel(0, 1, Rgba8{255, 0, 0, 255}); // top left
    headless::WritePng(picture, File("top.png"));

    png_image description{};
    // libpng checks the version before it does anything else, so it has to be set first.
    description.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&description, File("top.png").c_str()));
    // Set after the header is read, which fills in the file's own format, and before the size is
    // computed, which depends on it.
    description.format = PNG_FORMAT_RGBA;
    // Four pixels of 4 bytes make 16. A row takes 8, so index 8 below is where the second row
    // starts.
    std::vector<unsigned char> topDown(PNG_IMAGE_SIZE(description));
    // A row stride of 0 means tightly packed rows, top row first.
    ASSERT_TRUE(png_image_finish_read(&description, nullptr, topDown.data(), 0, nullptr));
    EXPECT_EQ(topDown[0], 255); // first pixel of the file: the picture's top left
    EXPECT_EQ(topDown[8], 0);   // first pixel of the second row: bottom left
}

TEST_F(ImageFileTest, JpegReadsBottomRowFirst) {
    const std::vector<unsigned char> jpeg = TwoBandJpeg(16, 16);
    ASSERT_FALSE(jpeg.empty());
    WriteBytes(File("bands.jpg"), jpeg);
    const Image image = headless::ReadJpeg(File("bands.jpg"));
    ASSERT_EQ(image.Width(), 16u);
    ASSERT_EQ(image.Height(), 16u);
    // Quality 100 and no chroma subsampling keep flat areas within a step or two.
    const Rgba8 bottom = image.Pixel(8, 2);
    const Rgba8 top = image.Pixel(8, 13);
    EXPECT_LE(bottom.r, 2);
    EXPECT_GE(top.r, 253);
    // JPEG has no alpha channel, so the reader has to supply full opacity.
    EXPECT_EQ(bottom.a, 255);
    EXPECT_EQ(top.a, 255);
}

TEST_F(ImageFileTest, ReadImageTellsFormatsByContent) {
    Image picture(3, 3, Rgba8{1, 2, 3, 4});
    // The extension contradicts the content on purpose, here and in the JPEG below.
    headless::WritePng(picture, File("named.jpg"));
    // All four channels come back exactly, including an alpha that a JPEG could not have stored.
    EXPECT_EQ(headless::ReadImage(File("named.jpg")).Pixel(1, 1), (Rgba8{1, 2, 3, 4}));
    WriteBytes(File("named.png"), TwoBandJpeg(8, 8));
    EXPECT_EQ(headless::ReadImage(File("named.png")).Width(), 8u);
}

// A PNG written sample by sample with libpng's own writer: samples run top row first, channel by
// channel, each below 1 << bitDepth. gamma, when given, is stored in a gAMA chunk,
// and an EXIF block in an eXIf chunk.
bool WriteRawPng(const std::filesystem::path& path, png_uint_32 width, png_uint_32 height,
                 int bitDepth, int colourType, const std::vector<uint16_t>& samples,
                 std::optional<double> gamma = std::nullopt, std::vector<unsigned char> exif = {}) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    const size_t channels = samples.size() / (size_t{width} * height);
    const size_t bytesPerSample = bitDepth == 16 ? 2 : 1;
    std::vector<png_byte> bytes(samples.size() * bytesPerSample);
    for (size_t i = 0; i < samples.size(); ++i) {
        if (bytesPerSample == 2) {
            bytes[i * 2] = static_cast<png_byte>(samples[i] >> 8);
            bytes[i * 2 + 1] = static_cast<png_byte>(samples[i] & 0xFF);
        } else {
            bytes[i] = static_cast<png_byte>(samples[i]);
        }
    }
    std::vector<png_bytep> rows(height);
    for (png_uint_32 row = 0; row < height; ++row)
        rows[row] = bytes.data() + row * width * channels * bytesPerSample;
    bool written = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width, height, bitDepth, colourType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (gamma)
            png_set_gAMA(png, info, *gamma);
        if (!exif.empty())
            png_set_eXIf_1(png, info, static_cast<png_uint_32>(exif.size()), exif.data());
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return written;
}

// The same 2x1 picture (or its grey part) in 8 and 16 bits: the 16-bit samples are the 8-bit
// ones times 257, the exact widening.
struct BitDepthCase {
    const char* label;
    int colourType;
    // Two pixels' worth of samples, so the length is twice the channel count of the colour type.
    std::vector<uint16_t> samples8;
};

class PngBitDepthTest : public ImageFileTest, public ::testing::WithParamInterface<BitDepthCase> {};

TEST_P(PngBitDepthTest, SixteenBitFileReadsAsItsEightBitTwin) {
    const BitDepthCase& picture = GetParam();
    // 128 * 257 is 0x8080 and 255 * 257 is 0xFFFF, so both ends of the range and the steps between
    // map exactly.
    std::vector<uint16_t> samples16;
    for (const uint16_t sample : picture.samples8)
        samples16.push_back(static_cast<uint16_t>(sample * 257));
    // Both files go through the same reader, so bit depth is the only thing that can make them
    // differ.
    ASSERT_TRUE(WriteRawPng(File("8.png"), 2, 1, 8, picture.colourType, picture.samples8));
    ASSERT_TRUE(WriteRawPng(File("16.png"), 2, 1, 16, picture.colourType, samples16));
    EXPECT_TRUE(testsupport::ImagesMatch(headless::ReadPng(File("16.png")),
                                         headless::ReadPng(File("8.png")), {0, 0.0},
                                         picture.label));
}

INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngBitDepthTest,
    ::testing::Values(BitDepthCase{"Grey", PNG_COLOR_TYPE_GRAY, {128, 37}},
                      BitDepthCase{"GreyAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, {128, 64, 200, 255}},
                      BitDepthCase{"Rgb", PNG_COLOR_TYPE_RGB, {128, 0, 255, 10, 20, 30}},
                      BitDepthCase{"Rgba", PNG_COLOR_TYPE_RGB_ALPHA, {128, 1, 2, 3, 4, 5, 6, 0}}),
    [](const ::testing::TestParamInfo<BitDepthCase>& info) { return info.param.label; });

TEST_F(ImageFileTest, SixteenBitSamplesAreScaledUnlessTheFileStatesLinearGamma) {
    // 0x8080 is half way in the file's own encoding: 128, not linear light brightened to 186.
    ASSERT_TRUE(WriteRawPng(File("grey.png"), 1, 1, 16, PNG_COLOR_TYPE_GRAY, {0x8080}));
    EXPECT_EQ(headless::ReadPng(File("grey.png")).Pixel(0, 0), (Rgba8{128, 128, 128, 255}));
    // A value between two 8-bit steps rounds to the nearer one.
    ASSERT_TRUE(WriteRawPng(File("between.png"), 1, 1, 16, PNG_COLOR_TYPE_GRAY, {0x8180}));
    // 0x8180 / 257 is about 128.996, so a division that dropped the fraction would give 128.
    EXPECT_EQ(headless::ReadPng(File("between.png")).Pixel(0, 0).r, 129);
    // A file that says its samples are linear is converted to sRGB.
    ASSERT_TRUE(WriteRawPng(File("linear.png"), 1, 1, 16, PNG_COLOR_TYPE_GRAY, {0x8080}, 1.0));
    // 0x8080 is about 0.502 of full scale, which the sRGB curve takes to about 188. The margin of
    // 3 admits that as well as a plain power curve's 186.
    EXPECT_NEAR(headless::ReadPng(File("linear.png")).Pixel(0, 0).r, 186, 3);
}

TEST_F(ImageFileTest, PngEncodedInMemoryReadsBack) {
    Image picture(3, 2);
    // The marked pixels sit in opposite corners of a picture that is not square, so a flip in
    // either direction would show.
    picture.SetPixel(0, 1, Rgba8{255, 0, 0, 255});
    picture.SetPixel(2, 0, Rgba8{1, 2, 3, 4});
    WriteBytes(File("memory.png"), headless::EncodePng(picture));
    EXPECT_TRUE(testsupport::ImagesMatch(headless::ReadPng(File("memory.png")), picture, {0, 0.0},
                                         "memory"));
}

TEST_F(ImageFileTest, DamagedJpegStillDecodesAndSaysSo) {
    std::vector<unsigned char> jpeg = TwoBandJpeg(16, 16);
    // Starts with text in it, to prove that reading an undamaged file clears the string.
    std::string damage = "left over";
    WriteBytes(File("whole.jpg"), jpeg);
    headless::ReadImage(File("whole.jpg"), &damage);
    EXPECT_EQ(damage, "");
    // Cuts off the end of the file but keeps the header, so the size is still known and a picture
    // can be returned.
    jpeg.resize(jpeg.size() - 10);
    WriteBytes(File("cut.jpg"), jpeg);
    const Image cut = headless::ReadImage(File("cut.jpg"), &damage);
    EXPECT_EQ(cut.Width(), 16u);
    // The damage is reported through the string, not by an exception.
    EXPECT_NE(damage, "");
}

// A picture whose pixels are letters, in red, "abc/def" being two rows of three, top row first.
std::string Letters(const Image& picture) {
    std::string letters;
    for (uint32_t fromTop = 0; fromTop < picture.Height(); ++fromTop) {
        if (fromTop > 0)
            letters += '/';
        for (uint32_t x = 0; x < picture.Width(); ++x)
            letters += static_cast<char>(picture.Pixel(x, picture.Height() - 1 - fromTop).r);
    }
    return letters;
}

struct OrientationCase {
    const char* label;
    uint16_t orientation;
    const char* upright; // the stored "abc/def" as it reads back
};

void PrintTo(const OrientationCase& c, std::ostream* out) {
    *out << c.label;
}

class ExifOrientationTest : public ImageFileTest,
                            public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(ExifOrientationTest, PngIsReadUpright) {
    const OrientationCase& turn = GetParam();
    const std::vector<uint16_t> stored{'a', 'b', 'c', 'd', 'e', 'f'};
    // Little-endian here, big-endian in the JPEG below: both byte orders are met in files.
    ASSERT_TRUE(WriteRawPng(File("turned.png"), 3, 2, 8, PNG_COLOR_TYPE_GRAY, stored, std::nullopt,
                            testsupport::ExifOrientationBlock(turn.orientation, false)));
    EXPECT_EQ(Letters(headless::ReadImage(File("turned.png"))), turn.upright);
}

INSTANTIATE_TEST_SUITE_P(Orientations, ExifOrientationTest,
                         ::testing::Values(OrientationCase{"Upright", 1, "abc/def"},
                                           OrientationCase{"Mirrored", 2, "cba/fed"},
                                           OrientationCase{"HalfTurn", 3, "fed/cba"},
                                           OrientationCase{"UpsideDownMirrored", 4, "def/abc"},
                                           OrientationCase{"Transposed", 5, "ad/be/cf"},
                                           OrientationCase{"QuarterClockwise", 6, "da/eb/fc"},
                                           OrientationCase{"Transverse", 7, "fc/eb/da"},
                                           OrientationCase{"QuarterAnticlockwise", 8, "cf/be/ad"},
                                           OrientationCase{"OutOfRange", 9, "abc/def"}),
                         [](const ::testing::TestParamInfo<OrientationCase>& info) {
                             return info.param.label;
                         });

TEST_F(ImageFileTest, JpegExifSegmentTurnsThePictureUpright) {
    // Stored white above black, to be turned a quarter clockwise: white on the right.
    WriteBytes(File("portrait.jpg"),
               testsupport::WithExifSegment(TwoBandJpeg(32, 24),
                                            testsupport::ExifOrientationBlock(6, true)));
    const Image upright = headless::ReadImage(File("portrait.jpg"));
    ASSERT_EQ(upright.Width(), 24u);
    ASSERT_EQ(upright.Height(), 32u);
    EXPECT_GE(upright.Pixel(20, 16).r, 253);
    EXPECT_LE(upright.Pixel(3, 16).r, 2);
    EXPECT_EQ(headless::ReadJpeg(File("portrait.jpg")).Width(), 32u);
}

TEST_F(ImageFileTest, DamagedExifBlockLeavesThePictureAsStored) {
    const std::vector<unsigned char> block = testsupport::ExifOrientationBlock(6, true);
    ASSERT_EQ(headless::ExifOrientation(block), 6);
    const auto changed = [&](size_t at, std::vector<unsigned char> bytes) {
        std::vector<unsigned char> result = block;
        std::copy(bytes.begin(), bytes.end(), result.begin() + static_cast<std::ptrdiff_t>(at));
        return result;
    };
    const std::vector<std::pair<const char*, std::vector<unsigned char>>> damaged{
        {"cut inside the entry", {block.begin(), block.begin() + 20}},
        {"no byte order", changed(0, {'X', 'X'})},
        {"directory past the end", changed(4, {0xFF, 0xFF, 0xFF, 0xF0})},
        {"orientation 0", changed(18, {0, 0})},
        {"a LONG, not a SHORT", changed(12, {0, 4})},
    };
    for (const auto& [label, bytes] : damaged)
        EXPECT_EQ(headless::ExifOrientation(bytes), headless::exifUpright) << label;
    // An APP1 segment whose length runs past the end of the file.
    std::vector<unsigned char> cut = testsupport::WithExifSegment(TwoBandJpeg(8, 8), block);
    cut.resize(30);
    WriteBytes(File("cut.jpg"), cut);
    EXPECT_EQ(headless::ReadExifOrientation(File("cut.jpg"), headless::ImageFileType::Jpeg),
              headless::exifUpright);
}

struct FileFailure {
    // Serves as the file's stem and as the test's name.
    const char* name;
    std::vector<unsigned char> content; // empty: the file does not exist
    std::function<void(const std::filesystem::path&)> use;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const FileFailure& c, std::ostream* out) {
    *out << c.name;
}

class ImageFileFailureTest : public ImageFileTest,
                             public ::testing::WithParamInterface<FileFailure> {};

TEST_P(ImageFileFailureTest, ThrowsNamingTheFile) {
    const FileFailure& failure = GetParam();
    const std::filesystem::path path = File(std::string(failure.name) + ".bin");
    // Cases without content leave the path missing, which is the failure they test.
    if (!failure.content.empty())
        WriteBytes(path, failure.content);
    // Only runtime_error is caught. An exception of another type escapes and gtest counts it as a
    // failure.
    try {
        failure.use(path);
        // Reached only if the call returned normally.
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        // The message has to contain the path, so that a user can tell which file was at fault.
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
}

// The signature is intact, so the failure has to come from reading what follows it.
const std::vector<unsigned char> pngSignatureThenGarbage = {0x89, 'P',  'N', 'G', '\r', '\n',
                                                            0x1A, '\n', 1,   2,   3,    4};
const std::vector<unsigned char> truncatedJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F'};
// Has neither format's opening bytes, so ReadImage cannot choose a decoder.
const std::vector<unsigned char> plainText = {'h', 'e', 'l', 'l', 'o', '\n'};

INSTANTIATE_TEST_SUITE_P(Failures, ImageFileFailureTest,
                         ::testing::Values(FileFailure{"MissingPng",
                                                       {},
                                                       [](const auto& path) {
                                                           headless::ReadPng(path);
                                                       }},
                                           FileFailure{"MissingJpeg",
                                                       {},
                                                       [](const auto& path) {
                                                           headless::ReadJpeg(path);
                                                       }},
                                           FileFailure{"MissingImage",
                                                       {},
                                                       [](const auto& path) {
                                                           headless::ReadImage(path);
                                                       }},
                                           FileFailure{"CorruptPng", pngSignatureThenGarbage,
                                                       [](const auto& path) {
                                                           headless::ReadPng(path);
                                                       }},
                                           FileFailure{"TruncatedJpeg", truncatedJpeg,
                                                       [](const auto& path) {
                                                           headless::ReadJpeg(path);
                                                       }},
                                           FileFailure{"NeitherFormat", plainText,
                                                       [](const auto& path) {
                                                           headless::ReadImage(path);
                                                       }},
                                           FileFailure{"WriteIntoMissingFolder",
                                                       {},
                                                       [](const auto& path) {
                                                           // The path was never created, so it is a missing
                                                           // parent folder here. The full name of x.png begins
                                                           // with that path, so the check on the message still
                                                           // holds.
                                                           headless::WritePng(Image(2, 2),
                                                                              path / "x.png");
                                                       }}),
                         [](const ::testing::TestParamInfo<FileFailure>& info) {
                             return info.param.name;
                         });

} // namespace
