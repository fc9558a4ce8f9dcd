// Smoothed loudness of an audio spectrum: overall volume and the bass, mid and treble thirds.
#pragma once

#include <cstdint>
#include <vector>

namespace ffglqs {

class SpectrumLevels {
public:
    // Takes the spectrum's magnitudes and moves every level towards the new measurement. A band
    // without bins (fewer than three bins, or none) measures silence.
    void Update(const std::vector<float>& newBins);

    void SetSmoothing(float smoothing);
    // binWidth stays 0 while no bins are held.
    void SetSampleRate(int32_t rate);
    void SetGainDecibels(float decibels);

    float Volume() const { return volume; }
    float Bass() const { return bass; }
    float Mid() const { return mid; }
    float Treble() const { return treble; }
    float Gain() const { return gain; }
    float Nyquist() const { return nyquist; }
    float BinWidth() const { return binWidth; }
    int32_t SampleRateHz() const { return sampleRate; }
    const std::vector<float>& Bins() const { return bins; }

    // Maps an amplitude from -96 dB..0 dB onto 0..1.
    static float ToDecibelScale(float amplitude);

private:
    std::vector<float> bins;
    float volumeSmoothing = 0.8f;
    float volume = 0.0f;
    float bassSmoothing = 0.8f;
    float bass = 0.0f;
    float midSmoothing = 0.8f;
    float mid = 0.0f;
    float trebleSmoothing = 0.8f;
    float treble = 0.0f;
    float nyquist = 0.0f;
    float binWidth = 0.0f;
    int32_t sampleRate = 0;
    // Silent until an effect sets a gain.
    float gain = 0.0f;
};

} // namespace ffglqs
