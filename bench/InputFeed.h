// The host's side of the input: the texture the plugins read, given the picture of the frame a
// row is at. A still input is uploaded once; a moving one whenever the frame asked for is not the
// one in the texture, which happens outside any timed call.
#pragma once

#include "InputFrames.h"
#include "InputTexture.h"

#include <cstddef>

namespace bench {

class InputFeed {
public:
    // Needs a current GL context; uploads frame 0.
    explicit InputFeed(InputFrames& frames);

    const headless::InputTexture& Show(size_t frame);
    void Release() { texture.Release(); }

private:
    InputFrames& frames;
    headless::InputTexture texture;
    size_t shown = 0;
};

} // namespace bench
