// GPU time of each stage of the frame pipeline, for tuning: switched on by FX_PASS_TIMES when the
// library is loaded, it prints one line every 30 frames to standard error,
// "passes ms: stab 0.120 fields 0.340 hist 0.000 pre 0.000 state 0.000 main 2.100 blit 0.000
// debris 0.000", each the stage's summed time over those frames divided by 30. A stage's time
// runs from its start to the next stage's start or the end of the frame. It reads its results
// at the end of each frame and so stalls the GPU pipeline; when it is off it costs nothing.
#pragma once

#include "GLContextIdentity.h"
#include "GLName.h"

#include <GL/glew.h>

#include <array>
#include <cstdio>

namespace fx {

// The pass groups of the frame, in frame order.
enum class PassStage : int { Stab, Fields, Hist, Pre, State, Main, Blit, Debris };
inline constexpr int PassStageCount = 8;

class PassTimer {
public:
    static constexpr int FramesPerLine = 30;

    PassTimer(bool on, std::FILE* out);
    ~PassTimer();

    // Shared by every instance in the process: on when FX_PASS_TIMES was set as the library was
    // loaded; writes to standard error.
    static PassTimer& Process();

    PassTimer(const PassTimer&) = delete;
    PassTimer& operator=(const PassTimer&) = delete;

    void Begin(PassStage stage);
    void FrameEnd();

private:
    // The queries belong to the GL context they were made in; frames of another context start
    // the timer over there, since names of one context mean nothing in another.
    void FollowCurrentContext();
    void ForgetQueries();

    bool on;
    std::FILE* out;
    GLContextId context = 0;
    std::array<ffglex::GLQuery, PassStageCount> queries;
    std::array<bool, PassStageCount> issued{};
    int open = -1;
    std::array<double, PassStageCount> sums{};
    int frames = 0;
};

inline void PassTimeBegin(PassStage stage) {
    PassTimer::Process().Begin(stage);
}

inline void PassTimesFrameEnd() {
    PassTimer::Process().FrameEnd();
}

} // namespace fx
