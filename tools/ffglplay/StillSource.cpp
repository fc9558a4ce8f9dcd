/*
 * Reads the picture once, at construction; every frame is that stored image.
 */
#include "StillSource.h"

#include "PictureSource.h"

namespace ffglplay {

StillSource::StillSource(const std::filesystem::path& path, const ffglrender::WarningSink& warn)
    : name(path.string()), picture(ffglrender::ReadPicture(path, warn)) {}

} // namespace ffglplay
