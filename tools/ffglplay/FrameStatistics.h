// Frame times as the player shows them: the rate over the last second, a graph of the last few
// seconds, and the longest frame since the last setting change (a hitch meter: a setting that
// makes the plugin compile or allocate shows as one long frame). No clock of its own: times
// come in.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace ffglplay {

class FrameStatistics {
public:
    // A frame that ended at `now` (seconds) and took `milliseconds`.
    void AddFrame(double now, double milliseconds);
    // A setting changed: the hitch meter starts again.
    void MarkChange() { longestSinceChange = 0.0; }

    // Frames that ended in the last second before the newest one.
    double FramesPerSecond() const;
    double LastMilliseconds() const { return frames.empty() ? 0.0 : frames.back().milliseconds; }
    double LongestSinceChange() const { return longestSinceChange; }
    // The frame times of the graph, oldest first.
    std::vector<float> Graph() const;

    // How far back the graph reaches.
    static constexpr double graphSeconds = 5.0;

private:
    struct Frame {
        double end;
        double milliseconds;
    };
    std::deque<Frame> frames;
    double longestSinceChange = 0.0;
};

} // namespace ffglplay
