// Whether a picture can be held and rendered, judged by its header before it is decoded.
#pragma once

#include "ImageFile.h"

#include <filesystem>

namespace toolsupport {

// Throws ToolError (bad file) for a picture wider or higher than the GL driver's largest
// texture, or whose pixels need more memory than the machine has free.
void CheckPictureFits(const std::filesystem::path& path, const headless::ImageSize& size);

} // namespace toolsupport
