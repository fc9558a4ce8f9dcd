/*
 * Creates and releases two targets as one unit, so that callers find both or neither.
 */
#include "TargetPair.h"

namespace fx {

// The cursor is left as it was; callers restart its warm-up themselves.
bool TargetPair::Create(int width, int height, GLint internalFormat) {
    Release();
    if (targets[0].Create(width, height, internalFormat) &&
        targets[1].Create(width, height, internalFormat))
        return true;
    Release();
    return false;
}

void TargetPair::Release() {
    targets[0].Release();
    targets[1].Release();
}

bool TargetPair::HasSize(int width, int height) const {
    // Create gives both targets one size, so checking the first is enough.
    return Exists() && targets[0].Width() == width && targets[0].Height() == height;
}

} // namespace fx
