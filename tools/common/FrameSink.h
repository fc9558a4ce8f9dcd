// Where rendered frames go. Nothing appears under an output name before Commit; a sink that is
// destroyed without Commit leaves nothing behind.
#pragma once

#include "FrameSource.h"
#include "Image.h"

namespace toolsupport {

class FrameSink {
public:
    virtual ~FrameSink() = default;

    // picture is the rendered frame, straight alpha, row 0 at the bottom; frame is the input
    // frame it was made from. Throws ToolError.
    virtual void Write(const SourceFrame& frame, const headless::Image& picture) = 0;
    // Throws ToolError.
    virtual void Commit() = 0;
};

} // namespace toolsupport
