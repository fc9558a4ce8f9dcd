// Where the frames to render come from: a picture, numbered pictures or a video.
#pragma once

#include "Image.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace toolsupport {

struct SourceFrame {
    // Straight alpha, row 0 at the bottom.
    headless::Image picture;
    // The number a numbered output gives this frame.
    uint64_t number = 0;
    // The name, without extension, that a folder output gives this frame.
    std::string name;
};

// Receives a one-line warning about an input that could be read only in part.
using WarningSink = std::function<void(const std::string&)>;

class FrameSource {
public:
    virtual ~FrameSource() = default;

    // The next frame; empty after the last. Throws ToolError.
    virtual std::optional<SourceFrame> Next() = 0;
    // How many frames Next will give, when that is known beforehand.
    virtual std::optional<uint64_t> FrameCount() const = 0;
};

// "clip" and 7 make "clip_0007": the folder-output name of a frame with no file of its own.
std::string NumberedName(const std::string& stem, uint64_t number);

} // namespace toolsupport
