/*
 * Reads the picture once, on construction, and keeps its path as name.
 */
#include "StillSource.h"

#include "PictureSource.h"

namespace ffglplay {

StillSource::StillSource(const std::filesystem::path& path, const toolsupport::WarningSink& warn)
    : name(path.string()), picture(toolsupport::ReadPicture(path, warn)) {}

} // namespace ffglplay
