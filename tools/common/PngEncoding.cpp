/*
 * Encodes a picture into an in-memory PNG through libpng. EncodePng passes two of its locals to
 * the library: the byte vector that Append grows and the error text that Failed fills. Errors come
 * back by longjmp to the setjmp in EncodePng, which frees the libpng structures and throws
 * ToolError.
 */
#include "PngEncoding.h"

#include "ToolError.h"

#include <png.h>

#include <csetjmp>
#include <string>

namespace toolsupport {
namespace {

// Below it only the Sub filter is tried on each row, which costs little and suits photographs;
// from it libpng tries every filter, for the smallest files.
constexpr int everyFilterLevel = 7;

void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

void Failed(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    // libpng requires that an error handler does not return, so control jumps back to EncodePng,
    // which turns the stored message into an exception.
    png_longjmp(png, 1);
}

} // namespace

std::vector<uint8_t> EncodePng(const headless::Image& picture, int level) {
    std::string error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, &Failed, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        throw ToolError(ExitCode::RenderFailed, "cannot start the PNG encoder");
    }
    std::vector<uint8_t> bytes;
    // Image rows run from the bottom, file rows from the top.
    std::vector<png_const_bytep> rows(picture.Height());
    // With a height of 3, file row 0 points at picture row 2 and file row 2 at picture row 0. Only
    // pointers are reversed; no pixels are copied.
    for (uint32_t row = 0; row < picture.Height(); ++row)
        rows[row] = picture.Data() + size_t{picture.Height() - 1 - row} * picture.RowBytes();
    // The vectors are built before this point, so a later jump back here skips no destructor of
    // theirs. The jump target must also be set before the write calls that can fail.
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        throw ToolError(ExitCode::RenderFailed, "PNG encoding failed: " + error);
    }
    png_set_write_fn(png, &bytes, &Append, nullptr);
    png_set_compression_level(png, level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE,
                   level == 0                 ? PNG_FILTER_NONE
                   : level < everyFilterLevel ? PNG_FILTER_SUB
                                              : PNG_ALL_FILTERS);
    png_set_IHDR(png, info, picture.Width(), picture.Height(), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), picture.Height());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

} // namespace toolsupport
