#include "InputPicture.h"

#include "AlphaConversion.h"
#include "ImageFile.h"
#include "TestPattern.h"

namespace bench {

InputPicture InputPicture::TestPattern() {
    return {};
}

InputPicture InputPicture::FromFile(const std::filesystem::path& path) {
    InputPicture picture;
    picture.path = path;
    picture.filePicture = toolsupport::Premultiplied(headless::ReadImage(path));
    return picture;
}

headless::Image InputPicture::At(FrameSize size) const {
    if (!path)
        return toolsupport::MakeTestPattern(size.width, size.height);
    return toolsupport::ResizedNearest(filePicture, size.width, size.height);
}

std::string InputPicture::Description() const {
    return path ? path->string() : "generated test pattern (colour gradients, alpha)";
}

} // namespace bench
