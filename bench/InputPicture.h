// The picture every row gets as its input: the generated test pattern, or a file, at each frame
// size.
#pragma once

#include "FrameSize.h"
#include "Image.h"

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

    // Premultiplied RGBA8 of exactly the frame size.
    headless::Image At(FrameSize size) const;
    // "test pattern" or the file's path.
    std::string Description() const;

private:
    std::optional<std::filesystem::path> path;
    headless::Image filePicture;
};

} // namespace bench
