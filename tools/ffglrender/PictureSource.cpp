/*
 * Supplies one picture as a run of identical frames, read from disk once at construction.
 */
#include "PictureSource.h"

#include "ImageFile.h"
#include "ToolError.h"

#include <stdexcept>

namespace ffglrender {

headless::Image ReadPicture(const std::filesystem::path& path) {
    try {
        return headless::ReadImage(path);
    } catch (const std::runtime_error& error) {
        throw ToolError(ExitCode::BadFile, error.what());
    }
}

PictureSource::PictureSource(const std::filesystem::path& path, uint64_t repeats)
    : picture(ReadPicture(path)), stem(path.stem().string()), repeats(repeats) {}

std::optional<SourceFrame> PictureSource::Next() {
    if (given == repeats)
        return std::nullopt;
    // Counted up before use, so frame numbers start at 1; the stem stays bare only when the
    // picture is given once.
    ++given;
    return SourceFrame{picture, given, repeats == 1 ? stem : NumberedName(stem, given)};
}

} // namespace ffglrender
