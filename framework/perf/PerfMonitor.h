// The performance log of one effect instance. While the log is on, every frame's CPU time is
// measured, and its GPU time through a pair of time stamps; four pairs are in flight and a pair
// is read only once its result is there, so the monitor never waits for the GPU. Every 5 seconds
// one line goes to perf.log. While the log is off, a frame costs a clock reading, and every 3
// seconds a look at the switch; no query is made.
#pragma once

#include "GLName.h"
#include "perf/PerfSwitch.h"
#include "perf/PerfWindow.h"

#include <GL/glew.h>

#include <array>

namespace fx {

class PerfMonitor {
public:
    // pluginName is the name the host shows, 16 bytes that need not end in a terminator.
    explicit PerfMonitor(const char (&pluginName)[16],
                         PerfSwitch& logSwitch = PerfSwitch::Process());

    // At the start of the frame's passes.
    void FrameBegin();
    // At the very end of a frame that ran its passes, with the host's viewport size and the
    // render scale.
    void FrameEnd(int width, int height, float scale);
    // Deletes the query objects, with the context current; the next measured frame makes new
    // ones.
    void ReleaseGL();

    bool On() const { return on; }

private:
    static constexpr int Pairs = 4;

    void CollectFinishedPairs();
    void WriteLine(double now, int width, int height, float scale) const;
    GLuint BeginStamp(int pair) const { return queries[2 * pair].Get(); }
    GLuint EndStamp(int pair) const { return queries[2 * pair + 1].Get(); }

    char pluginName[16]{};
    PerfSwitch& logSwitch;
    bool on = false;
    std::array<ffglex::GLQuery, 2 * Pairs> queries;
    // The pair holds stamps whose results have not been read.
    std::array<bool, Pairs> issued{};
    int ringPosition = 0;
    double nextPoll;
    double frameStart = 0.0;
    const PerfLogFolder* folder = nullptr;
    PerfWindow window;
};

} // namespace fx
