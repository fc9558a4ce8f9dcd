#include "FFTSpectrumLevels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ffglqs {

namespace {

// Root mean square of a band's energy; an empty band is silent rather than 0/0.
float RootMeanSquare(float energy, size_t binCount) {
    return binCount == 0 ? 0.0f : std::sqrt(energy / static_cast<float>(binCount));
}

void Smooth(float& level, float smoothing, float measured) {
    level = level * smoothing + measured * (1.0f - smoothing);
}

} // namespace

void SpectrumLevels::Update(const std::vector<float>& newBins) {
    // assign() keeps the capacity, so a steady spectrum size allocates nothing per frame.
    bins.assign(newBins.begin(), newBins.end());
    const size_t count = bins.size();
    const size_t third = count / 3;
    const size_t twoThirds = 2 * third;

    float total = 0.0f;
    float bassEnergy = 0.0f;
    float midEnergy = 0.0f;
    float trebleEnergy = 0.0f;
    size_t midCount = 0;
    size_t trebleCount = 0;
    for (size_t i = 0; i < count; ++i) {
        const float energy = bins[i] * bins[i] * gain;
        total += energy;
        // The bins at exactly third and twoThirds belong to no band.
        if (i < third) {
            bassEnergy += energy;
        } else if (i > third && i < twoThirds) {
            midEnergy += energy;
            ++midCount;
        } else if (i > twoThirds) {
            trebleEnergy += energy;
            ++trebleCount;
        }
    }

    Smooth(volume, volumeSmoothing, RootMeanSquare(total, count));
    Smooth(bass, bassSmoothing, RootMeanSquare(bassEnergy, third));
    Smooth(mid, midSmoothing, RootMeanSquare(midEnergy, midCount));
    Smooth(treble, trebleSmoothing, RootMeanSquare(trebleEnergy, trebleCount));
}

void SpectrumLevels::SetSmoothing(float smoothing) {
    volumeSmoothing = smoothing;
    bassSmoothing = smoothing;
    midSmoothing = smoothing;
    trebleSmoothing = smoothing;
}

void SpectrumLevels::SetSampleRate(int32_t rate) {
    sampleRate = rate;
    nyquist = static_cast<float>(rate) * 0.5f;
    binWidth = bins.empty() ? 0.0f : nyquist / static_cast<float>(bins.size());
}

void SpectrumLevels::SetGainDecibels(float decibels) {
    gain = std::pow(10.0f, decibels / 20.0f);
}

float SpectrumLevels::ToDecibelScale(float amplitude) {
    // Silence and a negative (or NaN) amplitude have no logarithm: they are the bottom.
    if (!(amplitude > 0.0f))
        return 0.0f;
    return std::clamp((20.0f * std::log10(amplitude) + 96.0f) / 96.0f, 0.0f, 1.0f);
}

} // namespace ffglqs
