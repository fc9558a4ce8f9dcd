// What every row gets as its input: the generated test pattern, a file, or a keyed figure that
// moves, at each frame size.
#pragma once

#include "FrameSize.h"
#include "Image.h"
#include "InputFrames.h"

#include <filesystem>
#include <optional>
#include <string>

namespace bench {

class InputPicture {
public:
    static InputPicture TestPattern();
    // Reads a PNG or JPEG with straight alpha and premultiplies it. Throws std::runtime_error
    // naming the file and the reason.
    static InputPicture FromFile(const std::filesystem::path& path);
    // A textured oval over transparency, which an alpha key and the default luma key both find,
    // sliding across the frame and back, so that motion, physics and debris have work to do.
    static InputPicture MovingFigure();

    // The frames at exactly this size.
    InputFrames At(FrameSize size) const;
    // "generated test pattern ...", the file's path, or what moves and how fast.
    std::string Description() const;
    bool Moving() const { return moving; }

private:
    std::optional<std::filesystem::path> path;
    headless::Image filePicture;
    bool moving = false;
};

} // namespace bench
