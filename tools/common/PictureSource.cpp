/*
 * Reads a picture file, checking its size before decoding it, and serves the one decoded picture
 * as a single frame or several.
 */
#include "PictureSource.h"

#include "ImageFile.h"
#include "PictureLimits.h"
#include "ToolError.h"

#include <stdexcept>

namespace toolsupport {

headless::Image ReadPicture(const std::filesystem::path& path, const WarningSink& warn) {
    std::string damage;
    try {
        CheckPictureFits(path, headless::ReadImageSize(path));
        headless::Image picture = headless::ReadImage(path, &damage);
        if (!damage.empty())
            warn(path.string() + " is damaged (" + damage +
                 "); what could not be decoded renders grey");
        return picture;
    } catch (const std::runtime_error& error) {
        // Reading errors and size refusals alike leave here as a bad-file error with their message
        // kept.
        throw ToolError(ExitCode::BadFile, error.what());
    }
}

PictureSource::PictureSource(const std::filesystem::path& path, uint64_t repeats,
                             const WarningSink& warn)
    : picture(ReadPicture(path, warn)), stem(path.stem().string()), repeats(repeats) {}

std::optional<SourceFrame> PictureSource::Next() {
    if (given == repeats)
        return std::nullopt;
    ++given;
    // given is raised first, so numbers start at 1: three repeats are numbered 1, 2 and 3, while a
    // single frame keeps the plain stem.
    return SourceFrame{picture, given, repeats == 1 ? stem : NumberedName(stem, given)};
}

} // namespace toolsupport
