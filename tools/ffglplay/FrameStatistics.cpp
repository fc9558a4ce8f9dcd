/*
 * Keeps a queue of recent frame times, trimmed as frames are added, and computes the rate and the
 * graph from it on request. Frames must be added in order of time, since trimming and counting
 * both stop at the first frame that fails their test.
 */
#include "FrameStatistics.h"

#include <algorithm>

namespace ffglplay {

void FrameStatistics::AddFrame(double now, double milliseconds) {
    frames.push_back({now, milliseconds});
    while (!frames.empty() && frames.front().end < now - graphSeconds)
        frames.pop_front();
    longestSinceChange = std::max(longestSinceChange, milliseconds);
}

double FrameStatistics::FramesPerSecond() const {
    if (frames.empty())
        return 0.0;
    const double newest = frames.back().end;
    size_t count = 0;
    // The limit itself is excluded: frames ending at 1.0, 1.5 and 2.0 s count as 2.
    for (auto frame = frames.rbegin(); frame != frames.rend() && frame->end > newest - 1.0; ++frame)
        ++count;
    return static_cast<double>(count);
}

std::vector<float> FrameStatistics::Graph() const {
    std::vector<float> graph;
    graph.reserve(frames.size());
    for (const Frame& frame : frames)
        graph.push_back(static_cast<float>(frame.milliseconds));
    return graph;
}

} // namespace ffglplay
