// Two equally sized targets that a pass alternates between, with their ping-pong cursor.
#pragma once

#include "OffscreenTarget.h"
#include "PingPong.h"

#include <GL/glew.h>

#include <array>

namespace fx {

struct TargetPair {
    std::array<ffglex::OffscreenTarget, 2> targets;
    PingPong cursor;

    // Both at once; when either fails both are released.
    bool Create(int width, int height, GLint internalFormat);
    void Release();
    bool Exists() const { return targets[0].IsCreated() && targets[1].IsCreated(); }
    bool HasSize(int width, int height) const;

    const ffglex::OffscreenTarget& Newest() const { return targets[cursor.Newest()]; }
    const ffglex::OffscreenTarget& Next() const { return targets[cursor.Next()]; }
};

} // namespace fx
