/*
 * Measures frames between FrameBegin and FrameEnd and appends a line for each finished window.
 * FrameBegin polls the switch, and its answer holds until the next poll, so FrameEnd relies on the
 * flag set there. CPU time enters the window at the end of its own frame. GPU time enters when a
 * later FrameBegin finds the result, so it may be counted in a later window than its frame.
 */
#include "PerfMonitor.h"

#include "LocalTime.h"
#include "NativeFiles.h"
#include "perf/PerfClock.h"
#include "perf/PerfLogLine.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <limits>

namespace fx {

namespace {

constexpr double PollInterval = 3.0;

} // namespace

// Minus infinity makes the first frame poll the switch, whatever the clock reads.
PerfMonitor::PerfMonitor(const char (&name)[16], PerfSwitch& logSwitch)
    : logSwitch(logSwitch), nextPoll(-std::numeric_limits<double>::infinity()) {
    std::copy(std::begin(name), std::end(name), pluginName);
}

void PerfMonitor::FrameBegin() {
    const double now = MonotonicSeconds();
    if (now >= nextPoll) {
        nextPoll = now + PollInterval;
        logSwitch.Check(now);
        folder = logSwitch.Folder();
        if (!logSwitch.On()) {
            on = false;
            return;
        }
        // Every start is a fresh window: stamps left from an earlier run of the log are dropped
        // unread rather than counted in it.
        if (!on) {
            window.Start(now);
            issued.fill(false);
            ringPosition = 0;
        }
        on = true;
    } else if (!on) {
        return;
    }

    frameStart = now;
    // Queries are made on the first measured frame, and again after ReleaseGL. New ones hold no
    // results, so the ring starts over.
    if (!queries.front().IsCreated()) {
        for (ffglex::GLQuery& query : queries)
            query.Create();
        issued.fill(false);
        ringPosition = 0;
    }
    // Collecting first may free the pair at the ring position, which this frame can then use.
    CollectFinishedPairs();
    if (!issued[ringPosition])
        glQueryCounter(BeginStamp(ringPosition), GL_TIMESTAMP);
}

void PerfMonitor::FrameEnd(int width, int height, float scale) {
    if (!on)
        return;
    const double now = MonotonicSeconds();
    // A frame that found its pair still in flight is not measured on the GPU; the ring waits
    // for that pair.
    if (!issued[ringPosition]) {
        // Only the end stamp marks the pair as issued. A frame that began but never ended leaves
        // its pair free to be stamped again.
        glQueryCounter(EndStamp(ringPosition), GL_TIMESTAMP);
        issued[ringPosition] = true;
        ringPosition = (ringPosition + 1) % Pairs;
    }
    window.AddFrame((now - frameStart) * 1000.0);
    if (!window.Ended(now))
        return;
    WriteLine(now, width, height, scale);
    window.Start(now);
}

void PerfMonitor::ReleaseGL() {
    for (ffglex::GLQuery& query : queries)
        query.Release();
    issued.fill(false);
}

void PerfMonitor::CollectFinishedPairs() {
    for (int pair = 0; pair < Pairs; ++pair) {
        if (!issued[pair])
            continue;
        GLint available = GL_FALSE;
        // The end stamp was issued after the begin stamp, so it alone is asked for.
        glGetQueryObjectiv(EndStamp(pair), GL_QUERY_RESULT_AVAILABLE, &available);
        if (available == GL_FALSE)
            continue;
        GLuint64 begin = 0;
        GLuint64 end = 0;
        glGetQueryObjectui64v(BeginStamp(pair), GL_QUERY_RESULT, &begin);
        glGetQueryObjectui64v(EndStamp(pair), GL_QUERY_RESULT, &end);
        issued[pair] = false;
        // Stamps are in nanoseconds: a difference of 3,120,000 counts as 3.12 ms. A pair that does
        // not run forwards is dropped, which also keeps the unsigned subtraction from wrapping.
        if (begin < end)
            window.AddGpuTime(static_cast<double>(end - begin) / 1e6);
    }
}

void PerfMonitor::WriteLine(double now, int width, int height, float scale) const {
    PerfFigures figures = window.Figures(now);
    figures.width = width;
    figures.height = height;
    figures.scale = scale;

    std::tm localTime{};
    LocalCalendarTime(std::time(nullptr), localTime);
    char line[256];
    const size_t length = FormatPerfLogLine(line, sizeof line, localTime, pluginName, figures);

    // A missing or unwritable folder only means no line; rendering goes on.
    std::FILE* file = OpenForAppending(folder != nullptr ? folder->log : PerfLogWithoutFolder());
    if (file == nullptr)
        return;
    std::fwrite(line, 1, length, file);
    std::fclose(file);
}

} // namespace fx
