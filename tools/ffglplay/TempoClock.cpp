/*
 * Turns tap times into a tempo and a bar start, from which At works out the phase for whatever
 * time it is asked about.
 */
#include "TempoClock.h"

#include <algorithm>
#include <cmath>

namespace ffglplay {
namespace {

constexpr double seriesGap = 2.0;
constexpr size_t tapsKept = 8;
constexpr double beatsPerBar = 4.0;

} // namespace

void TempoClock::Tap(double now) {
    if (!taps.empty() && now - taps.back() > seriesGap)
        taps.clear();
    taps.push_back(now);
    if (taps.size() > tapsKept)
        taps.erase(taps.begin());
    barStart = now;
    if (taps.size() >= 2) {
        // Taps at 0, 0.5 and 1.0 span 1.0 over two gaps: 0.5 seconds, so 120 beats per minute.
        const double interval = (taps.back() - taps.front()) / static_cast<double>(taps.size() - 1);
        SetBeatsPerMinute(static_cast<float>(60.0 / interval));
    }
}

void TempoClock::SetBeatsPerMinute(float bpm) {
    beatsPerMinute = std::clamp(bpm, lowest, highest);
}

BeatInfoStruct TempoClock::At(double now) const {
    const double beats = (now - barStart) * beatsPerMinute / 60.0;
    double phase = std::fmod(beats / beatsPerBar, 1.0);
    // fmod keeps the sign of its dividend, so a time before barStart is lifted back above 0.
    if (phase < 0.0)
        phase += 1.0;
    return BeatInfoStruct{beatsPerMinute, static_cast<float>(phase)};
}

} // namespace ffglplay
