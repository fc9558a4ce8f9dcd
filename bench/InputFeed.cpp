#include "InputFeed.h"

#include <GL/glew.h>

namespace bench {

InputFeed::InputFeed(InputFrames& frames)
    : frames(frames), texture(headless::InputTexture::Create(frames.Frame(0))) {}

const headless::InputTexture& InputFeed::Show(size_t frame) {
    if (frames.Moving() && frame != shown) {
        texture.Replace(frames.Frame(frame));
        // A driver may upload later; the next timed frame must not wait for it.
        glFinish();
        shown = frame;
    }
    return texture;
}

} // namespace bench
