// Level analysis of an FFT parameter's spectrum; no GL.
#include "FFTSpectrumLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using ffglqs::SpectrumLevels;

// Unit gain and no smoothing, so that every level is the last measurement.
SpectrumLevels ImmediateLevels() {
    // A fresh object has zero gain and smooths its levels, so both must be set before the first
    // Update. 0 dB is a factor of 1.
    SpectrumLevels levels;
    levels.SetGainDecibels(0.0f);
    levels.SetSmoothing(0.0f);
    return levels;
}

struct Bands {
    float bass;
    float mid;
    float treble;
};

TEST(SpectrumLevelsBands, NineBinsSplitIntoThirdsWithTwoBoundaryBins) {
    // A level is the root mean square of its bins, so one bin at 1 among n gives sqrt(1/n). Bass
    // covers bins 0 to 2; mid has only bins 4 and 5, treble only 7 and 8.
    const float third = std::sqrt(1.0f / 3.0f);
    const float half = std::sqrt(0.5f);
    // Bins 3 and 6 sit exactly on the band boundaries and count only towards the volume.
    const Bands expected[9] = {{third, 0, 0}, {third, 0, 0}, {third, 0, 0},
                               {0, 0, 0},     {0, half, 0},  {0, half, 0},
                               {0, 0, 0},     {0, 0, half},  {0, 0, half}};
    for (size_t lit = 0; lit < 9; ++lit) {
        SCOPED_TRACE(lit);
        SpectrumLevels levels = ImmediateLevels();
        std::vector<float> bins(9, 0.0f);
        bins[lit] = 1.0f;
        levels.Update(bins);
        // All nine bins count here, so the volume is sqrt(1/9) whichever bin is lit.
        EXPECT_FLOAT_EQ(levels.Volume(), 1.0f / 3.0f);
        EXPECT_FLOAT_EQ(levels.Bass(), expected[lit].bass);
        EXPECT_FLOAT_EQ(levels.Mid(), expected[lit].mid);
        EXPECT_FLOAT_EQ(levels.Treble(), expected[lit].treble);
    }
}

TEST(SpectrumLevelsBands, SilentWhileGainIsZero) {
    SpectrumLevels levels;
    // Full-scale input, yet exactly zero comes out, because no gain was set.
    levels.Update(std::vector<float>(9, 1.0f));
    EXPECT_EQ(levels.Volume(), 0.0f);
    EXPECT_EQ(levels.Bass(), 0.0f);
    EXPECT_EQ(levels.Mid(), 0.0f);
    EXPECT_EQ(levels.Treble(), 0.0f);
}

TEST(SpectrumLevelsBands, SmoothingMovesAFractionTowardsTheMeasurement) {
    SpectrumLevels levels;
    levels.SetGainDecibels(0.0f);
    levels.Update(std::vector<float>(9, 1.0f));
    // The default smoothing keeps 0.8 of the old level: 0 + 0.2 * (1 - 0) = 0.2, then 0.2 + 0.2 *
    // (1 - 0.2) = 0.36.
    EXPECT_FLOAT_EQ(levels.Volume(), 0.2f);
    levels.Update(std::vector<float>(9, 1.0f));
    EXPECT_FLOAT_EQ(levels.Volume(), 0.36f);
}

TEST(SpectrumLevelsBands, EmptyBandsMeasureSilenceNotNaN) {
    SpectrumLevels empty = ImmediateLevels();
    // A mean over no bins would be 0 / 0. NaN equals nothing, so the comparisons with zero catch
    // it too.
    empty.Update({});
    EXPECT_EQ(empty.Volume(), 0.0f);
    EXPECT_EQ(empty.Bass(), 0.0f);
    EXPECT_EQ(empty.Mid(), 0.0f);
    EXPECT_EQ(empty.Treble(), 0.0f);

    // Two bins: no bass or mid band at all; bin 0 is the boundary, bin 1 is treble.
    SpectrumLevels two = ImmediateLevels();
    two.Update({1.0f, 1.0f});
    EXPECT_FLOAT_EQ(two.Volume(), 1.0f);
    EXPECT_EQ(two.Bass(), 0.0f);
    EXPECT_EQ(two.Mid(), 0.0f);
    EXPECT_FLOAT_EQ(two.Treble(), 1.0f);

    // A spectrum that shrinks to nothing fades out with the smoothing, without NaN.
    SpectrumLevels shrinking;
    shrinking.SetGainDecibels(0.0f);
    shrinking.SetSmoothing(0.5f);
    shrinking.Update(std::vector<float>(9, 1.0f));
    shrinking.Update({});
    // The first Update goes halfway from 0 to 1, giving 0.5; the empty one measures 0 and halves
    // that.
    EXPECT_FLOAT_EQ(shrinking.Volume(), 0.25f);
    // Each smoothed level builds on the one before, so a single NaN would stay for good.
    EXPECT_FALSE(std::isnan(shrinking.Mid()));
}

TEST(SpectrumLevelsRate, BinWidthFollowsHeldBinsAndIsZeroWithout) {
    SpectrumLevels levels;
    levels.SetSampleRate(44100);
    EXPECT_EQ(levels.SampleRateHz(), 44100);
    EXPECT_FLOAT_EQ(levels.Nyquist(), 22050.0f);
    // No spectrum has arrived, so there is no bin count to divide by.
    EXPECT_EQ(levels.BinWidth(), 0.0f);

    // Only the number of bins matters here, not their values: 22050 / 9 = 2450 Hz each.
    levels.Update(std::vector<float>(9, 0.0f));
    levels.SetSampleRate(44100);
    EXPECT_FLOAT_EQ(levels.BinWidth(), 22050.0f / 9.0f);
}

TEST(SpectrumLevelsScale, GainAndDecibelMapping) {
    SpectrumLevels levels;
    levels.SetGainDecibels(20.0f);
    // 10 to the power 20 / 20.
    EXPECT_FLOAT_EQ(levels.Gain(), 10.0f);

    struct Case {
        float amplitude;
        float expected;
    };
    // The scale is linear in decibels, from 0 at -96 dB to 1 at 0 dB, so -48 dB lands on 0.5. 1e-9
    // is -180 dB and 4 is about +12 dB, and both are clamped. Zero and negative amplitudes have no
    // logarithm and give 0.
    const Case cases[] = {{1.0f, 1.0f},
                          {std::pow(10.0f, -48.0f / 20.0f), 0.5f},
                          {std::pow(10.0f, -96.0f / 20.0f), 0.0f},
                          {1e-9f, 0.0f},
                          {4.0f, 1.0f},
                          {0.0f, 0.0f},
                          {-1.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amplitude);
        EXPECT_NEAR(SpectrumLevels::ToDecibelScale(c.amplitude), c.expected, 1e-5f);
    }
}

} // namespace
