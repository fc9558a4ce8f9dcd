// PNG in and out through libpng, JPEG in through TurboJPEG.
#include "ImageFile.h"

#include "ImageFileSupport.h"

#include <png.h>
#include <turbojpeg.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace headless {
namespace {

// libpng's simplified interface takes a negative stride for a buffer whose first row is the
// picture's bottom row, which is how Image stores it.
png_int_32 BottomUpStride(const png_image& image) {
    // The macro multiplies channels by width in unsigned arithmetic, so the cast must come before
    // the minus sign. It reads format and width, which have to be set first: an RGBA picture 10
    // pixels wide gives -40.
    return -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
}

struct JpegHandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};

// unique_ptr does not call its deleter for a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// libpng's reading structures, with its errors and warnings kept as text rather than printed.
struct PngReader {
    // libpng is given this object's address for its error callback, so the reader must stay where
    // it was built for as long as png lives.
    explicit PngReader(const std::filesystem::path& path) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, &OnError, &OnWarning);
        if (png != nullptr)
            info = png_create_info_struct(png);
        if (png == nullptr || info == nullptr) {
            // The destructor does not run for an object whose constructor throws, so whatever was
            // created is freed here. libpng accepts the pointers that are still null.
            png_destroy_read_struct(&png, &info, nullptr);
            FailImageFile(path, "cannot start the PNG decoder");
        }
    }
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    // An error handler must not return to libpng. The text is stored first, then the jump lands in
    // the latest setjmp on this png, whose function must still be running.
    static void OnError(png_structp png, png_const_charp text) {
        static_cast<PngReader*>(png_get_error_ptr(png))->message = text;
        png_longjmp(png, 1);
    }
    // Warnings are dropped and leave message alone, so a file that libpng merely warns about is
    // still read.
    static void OnWarning(png_structp, png_const_charp) {}

    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string message;
};

// libpng reports an error by a long jump back to its setjmp, which must skip no destructor: these
// functions own nothing and answer false after an error.
bool ReadPngInfo(PngReader& reader, FILE* file) {
    // setjmp answers 0 when called directly and nonzero when OnError jumps back. Each of the three
    // reading functions sets its own, because a jump into a function that has already returned is
    // undefined.
    if (setjmp(png_jmpbuf(reader.png)) != 0)
        return false;
    png_init_io(reader.png, file);
    png_read_info(reader.png, reader.info);
    return true;
}

// Sets up the conversion of whatever the file holds to 8-bit RGBA. It needs the header from
// ReadPngInfo and must run before any row is read.
bool ExpandPngRows(PngReader& reader, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(reader.png)) != 0)
        return false;
    // Turns palette entries into RGB, widens grey of fewer than 8 bits and makes a transparency
    // chunk into an alpha channel.
    png_set_expand(reader.png);
    png_set_scale_16(reader.png);
    png_set_gray_to_rgb(reader.png);
    // Adds opaque alpha only where the picture has none; an existing alpha channel is kept.
    png_set_add_alpha(reader.png, 0xFF, PNG_FILLER_AFTER);
    // sRGB unless the file says otherwise, for 16-bit files too.
    double fileGamma = PNG_DEFAULT_sRGB;
    // Without a gamma chunk this call leaves fileGamma as it is, so source and target are both
    // sRGB and the samples are not altered.
    png_get_gAMA(reader.png, reader.info, &fileGamma);
    png_set_gamma(reader.png, PNG_DEFAULT_sRGB, fileGamma);
    // Has to be asked for before the info update; png_read_image then makes all the passes of an
    // interlaced file itself.
    png_set_interlace_handling(reader.png);
    // Brings info in line with the conversions requested above. Before this call png_get_rowbytes
    // would still describe the rows as the file stores them.
    png_read_update_info(reader.png, reader.info);
    width = png_get_image_width(reader.png, reader.info);
    height = png_get_image_height(reader.png, reader.info);
    // A row 10 pixels wide must come to 40 bytes. Any other length is refused here, before libpng
    // writes rows into memory laid out for four bytes a pixel.
    if (png_get_rowbytes(reader.png, reader.info) == size_t{width} * 4)
        return true;
    reader.message = "the expanded rows are not 8-bit RGBA";
    return false;
}

// rows holds one pointer for each file row, from the top. The caller owns the array and the
// pixels, so a jump out of libpng skips no destructor here.
bool ReadPngRows(PngReader& reader, png_bytepp rows) {
    if (setjmp(png_jmpbuf(reader.png)) != 0)
        return false;
    png_read_image(reader.png, rows);
    // Reads on to the end chunk, so a file cut off just after its pixels fails as well. Null, as
    // nothing from the trailing chunks is kept.
    png_read_end(reader.png, nullptr);
    return true;
}

std::unique_ptr<FILE, FileCloser> OpenPng(const std::filesystem::path& path) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        FailImageFile(path, "cannot open the file");
    return file;
}

// The decoder and the size its header states, or else the JPEG decoder's complaint.
std::unique_ptr<void, JpegHandleDeleter> ReadJpegHeader(const std::filesystem::path& path,
                                                        const std::vector<unsigned char>& bytes,
                                                        int& width, int& height) {
    std::unique_ptr<void, JpegHandleDeleter> decoder(tjInitDecompress());
    // With no handle to ask, the null argument fetches the error text TurboJPEG keeps outside any
    // handle.
    if (!decoder)
        FailImageFile(path,
                      std::string("cannot start the JPEG decoder: ") + tjGetErrorStr2(nullptr));
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(decoder.get(), bytes.data(), bytes.size(), &width, &height,
                            &subsampling, &colourSpace) != 0)
        FailImageFile(path, std::string("not a readable JPEG: ") + tjGetErrorStr2(decoder.get()));
    return decoder;
}

} // namespace

ImageSize ReadImageSize(const std::filesystem::path& path) {
    // Everything that is not a JPEG takes the PNG path, so a file of another kind fails with
    // libpng's complaint about it.
    if (DetectImageFileType(path) == ImageFileType::Jpeg) {
        int width = 0;
        int height = 0;
        // Only the size is wanted: the returned decoder is destroyed at the end of this statement,
        // together with the file's bytes.
        ReadJpegHeader(path, ReadFileBytes(path), width, height);
        return {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
    }
    // Declared before the reader, so that the reader is destroyed first, while the file it points
    // to is still open.
    const std::unique_ptr<FILE, FileCloser> file = OpenPng(path);
    PngReader reader(path);
    if (!ReadPngInfo(reader, file.get()))
        FailImageFile(path, "not a readable PNG: " + reader.message);
    return {png_get_image_width(reader.png, reader.info),
            png_get_image_height(reader.png, reader.info)};
}

Image ReadPng(const std::filesystem::path& path) {
    const std::unique_ptr<FILE, FileCloser> file = OpenPng(path);
    PngReader reader(path);
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    // The order matters: expansion works on the header that ReadPngInfo has read, and is skipped
    // when that fails. After success width and height are set.
    if (!ReadPngInfo(reader, file.get()) || !ExpandPngRows(reader, width, height))
        FailImageFile(path, "not a readable PNG: " + reader.message);
    Image image(width, height);
    // Image rows run from the bottom, file rows from the top.
    std::vector<png_bytep> rows(height);
    // In a picture 3 rows high, file row 0 goes to image row 2 and file row 2 to image row 0.
    // Widening to size_t before multiplying keeps the byte offset of a large picture from wrapping
    // at 32 bits.
    for (png_uint_32 row = 0; row < height; ++row)
        rows[row] = image.Data() + size_t{height - 1 - row} * image.RowBytes();
    if (!ReadPngRows(reader, rows.data()))
        FailImageFile(path, "PNG decoding failed: " + reader.message);
    return image;
}

void WritePng(const Image& image, const std::filesystem::path& path) {
    if (image.Empty())
        FailImageFile(path, "cannot write an empty image");
    // libpng requires the structure to be zeroed and its version set before use.
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = image.Width();
    description.height = image.Height();
    description.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&description, path.c_str(), 0, image.Data(),
                                 BottomUpStride(description), nullptr))
        FailImageFile(path, std::string("PNG writing failed: ") + description.message);
}

// Works in memory and so has no path to name: failures throw directly instead of through
// FailImageFile. If either call to libpng fails, control falls through to the throw at the end,
// which carries libpng's message.
std::vector<unsigned char> EncodePng(const Image& image) {
    if (image.Empty())
        throw std::runtime_error("cannot encode an empty image as PNG");
    png_image description{};
    description.version = PNG_IMAGE_VERSION;
    description.width = image.Width();
    description.height = image.Height();
    description.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (png_image_write_to_memory(&description, nullptr, &size, 0, image.Data(),
                                  BottomUpStride(description), nullptr)) {
        std::vector<unsigned char> bytes(size);
        if (png_image_write_to_memory(&description, bytes.data(), &size, 0, image.Data(),
                                      BottomUpStride(description), nullptr)) {
            // The second call sets size to the number of bytes written, and the vector is trimmed
            // to that.
            bytes.resize(size);
            return bytes;
        }
    }
    throw std::runtime_error(std::string("PNG encoding failed: ") + description.message);
}

// A file that cannot be read, or whose header is refused, throws before damage is cleared, so
// damage then keeps its old text.
Image ReadJpeg(const std::filesystem::path& path, std::string* damage) {
    const std::vector<unsigned char> bytes = ReadFileBytes(path);
    int width = 0;
    int height = 0;
    const std::unique_ptr<void, JpegHandleDeleter> decoder =
        ReadJpegHeader(path, bytes, width, height);
    Image image(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    if (damage != nullptr)
        damage->clear();
    // A warning (a damaged stream that still decodes) keeps the picture.
    if (tjDecompress2(decoder.get(), bytes.data(), bytes.size(), image.Data(), width, 0, height,
                      TJPF_RGBA, TJFLAG_BOTTOMUP) != 0) {
        // TurboJPEG answers nonzero for warnings as well as failures, and only a fatal error
        // throws. When the caller passes no damage string, the warning is lost and the picture is
        // returned all the same.
        if (tjGetErrorCode(decoder.get()) == TJERR_FATAL)
            FailImageFile(path,
                          std::string("JPEG decoding failed: ") + tjGetErrorStr2(decoder.get()));
        if (damage != nullptr)
            *damage = tjGetErrorStr2(decoder.get());
    }
    return image;
}

} // namespace headless
