#include "ImageFile.h"
#include "ImageComparison.h"
#include "ScratchFolder.h"
#include "TwoBandJpeg.h"

#include <gtest/gtest.h>

#include <ostream>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using headless::Image;
using headless::Rgba8;
using headlesstest::TwoBandJpeg;

class ImageFileTest : public ::testing::Test {
protected:
    std::filesystem::path File(const std::string& name) const { return directory / name; }

    void WriteBytes(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    testsupport::ScratchFolder directory;
};

TEST_F(ImageFileTest, PngRoundTripKeepsEveryByte) {
    Image picture(5, 3);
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

TEST_F(ImageFileTest, PngFileStoresTheTopRowFirst) {
    Image picture(2, 2);
    picture.SetPixel(0, 1, Rgba8{255, 0, 0, 255}); // top left
    headless::WritePng(picture, File("top.png"));

    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&description, File("top.png").c_str()));
    description.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> topDown(PNG_IMAGE_SIZE(description));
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
    EXPECT_EQ(bottom.a, 255);
    EXPECT_EQ(top.a, 255);
}

TEST_F(ImageFileTest, ReadImageTellsFormatsByContent) {
    Image picture(3, 3, Rgba8{1, 2, 3, 4});
    headless::WritePng(picture, File("named.jpg"));
    EXPECT_EQ(headless::ReadImage(File("named.jpg")).Pixel(1, 1), (Rgba8{1, 2, 3, 4}));
    WriteBytes(File("named.png"), TwoBandJpeg(8, 8));
    EXPECT_EQ(headless::ReadImage(File("named.png")).Width(), 8u);
}

struct FileFailure {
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
    if (!failure.content.empty())
        WriteBytes(path, failure.content);
    try {
        failure.use(path);
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << error.what();
    }
}

const std::vector<unsigned char> pngSignatureThenGarbage = {0x89, 'P',  'N', 'G', '\r', '\n',
                                                            0x1A, '\n', 1,   2,   3,    4};
const std::vector<unsigned char> truncatedJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F'};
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
                                                           headless::WritePng(Image(2, 2),
                                                                              path / "x.png");
                                                       }}),
                         [](const ::testing::TestParamInfo<FileFailure>& info) {
                             return info.param.name;
                         });

} // namespace
