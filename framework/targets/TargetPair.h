// Two equally sized targets that a pass alternates between, with their ping-pong cursor.
#pragma once

#include "OffscreenTarget.h"

#include <GL/glew.h>

#include <array>

namespace fx {

// Which of two targets holds a pass's newest content, and how many more frames the pass runs
// cold. A pass reads the target at Newest(), renders into Next(), then flips; its warm uniform is
// 0 while warm-up frames remain, so content that is stale or undefined is never blended in.
class PingPong {
public:
    static constexpr int WarmupFrames = 2;

    int Newest() const { return index; }
    int Next() const { return 1 - index; }
    void Flip() { index = 1 - index; }

    bool WarmingUp() const { return warmup > 0; }
    float Warm() const { return WarmingUp() ? 0.0f : 1.0f; }
    void CountDown() {
        if (warmup > 0)
            --warmup;
    }
    void RestartWarmup() { warmup = WarmupFrames; }

private:
    int index = 0;
    int warmup = WarmupFrames;
};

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
