/*
 * Holds one choice of input and makes its frames for whichever size is asked. The moving flag is
 * looked at first, then the path; with neither set the test pattern is used, which is why a
 * default object is enough for it.
 */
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

InputPicture InputPicture::MovingFigure() {
    InputPicture picture;
    picture.moving = true;
    return picture;
}

InputFrames InputPicture::At(FrameSize size) const {
    if (moving)
        return InputFrames::SlidingFigure(size);
    if (!path)
        return InputFrames::Still(toolsupport::MakeTestPattern(size.width, size.height));
    // Each size is scaled from the picture as read, already premultiplied, so no size inherits the
    // losses of another.
    return InputFrames::Still(toolsupport::ResizedNearest(filePicture, size.width, size.height));
}

std::string InputPicture::Description() const {
    if (moving)
        return "moving: a keyed figure (textured oval over transparency) sliding across the frame "
               "and back, " +
               std::to_string(SlidePixelsPerFrame(640)) +
               " px a frame at 640 wide and in proportion at other widths; frame n is the same "
               "for every row";
    return path ? path->string() : "generated test pattern (colour gradients, alpha)";
}

} // namespace bench
