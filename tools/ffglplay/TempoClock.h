// The beat a host sends with FF_SET_BEATINFO: a tempo set in a field or tapped, and the bar
// phase (4 beats to the bar) that follows from it on the host's clock. The last tap starts a bar.
#pragma once

#include "FFGLTypes.h"

#include <vector>

namespace ffglplay {

class TempoClock {
public:
    // A tap at `now` (seconds). Two taps or more set the tempo from their mean interval; a pause
    // of more than two seconds starts a new series.
    void Tap(double now);
    void SetBeatsPerMinute(float bpm);
    float BeatsPerMinute() const { return beatsPerMinute; }

    BeatInfoStruct At(double now) const;

    static constexpr float lowest = 20.0f;
    static constexpr float highest = 400.0f;

private:
    float beatsPerMinute = 120.0f;
    double barStart = 0.0;
    std::vector<double> taps;
};

} // namespace ffglplay
