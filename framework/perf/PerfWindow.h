// The figures of one 5-second window of an instance's frames: how many, their CPU time, and the
// GPU time of those whose measurement came back.
#pragma once

namespace fx {

// What one line of the log reports.
struct PerfFigures {
    int width = 0;
    int height = 0;
    float scale = 1.0f;
    double framesPerSecond = 0.0;
    // -1 when no frame of the window was measured on the GPU.
    double gpuAverageMs = -1.0;
    double gpuMaxMs = 0.0;
    double cpuAverageMs = 0.0;
    double cpuMaxMs = 0.0;
};

class PerfWindow {
public:
    static constexpr double Length = 5.0;

    void Start(double now);
    void AddFrame(double cpuMs);
    void AddGpuTime(double gpuMs);
    bool Ended(double now) const { return now >= nextReport; }
    // The rates over the time from the window's start to now.
    PerfFigures Figures(double now) const;

private:
    double start = 0.0;
    double nextReport = 0.0;
    int frames = 0;
    int gpuCount = 0;
    double cpuSum = 0.0;
    double cpuMax = 0.0;
    double gpuSum = 0.0;
    double gpuMax = 0.0;
};

} // namespace fx
