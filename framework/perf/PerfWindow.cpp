/*
 * Sums frame times and turns them into averages, peaks and a rate; Start must come before the
 * first frame is added.
 */
#include "PerfWindow.h"

#include <algorithm>

namespace fx {

void PerfWindow::Start(double now) {
    *this = PerfWindow();
    start = now;
    nextReport = now + Length;
}

void PerfWindow::AddFrame(double cpuMs) {
    ++frames;
    cpuSum += cpuMs;
    cpuMax = std::max(cpuMax, cpuMs);
}

void PerfWindow::AddGpuTime(double gpuMs) {
    ++gpuCount;
    gpuSum += gpuMs;
    gpuMax = std::max(gpuMax, gpuMs);
}

PerfFigures PerfWindow::Figures(double now) const {
    PerfFigures figures;
    // The floor avoids dividing by zero right after Start; 300 frames over 5 seconds give 60.
    figures.framesPerSecond = frames / std::max(now - start, 0.001);
    figures.cpuAverageMs = cpuSum / std::max(frames, 1);
    figures.cpuMaxMs = cpuMax;
    figures.gpuAverageMs = gpuCount > 0 ? gpuSum / gpuCount : -1.0;
    figures.gpuMaxMs = gpuMax;
    return figures;
}

} // namespace fx
