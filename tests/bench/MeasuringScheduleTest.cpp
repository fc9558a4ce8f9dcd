#include "MeasuringSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using bench::BenchOptions;
using bench::MeasuringSchedule;

struct Rounds {
    std::vector<size_t> frames;
    std::vector<double> timedMs;
    // The last round in which each row timed a frame.
    std::vector<size_t> lastRound;
};

// The benchmark's loop over rounds and turns, with every frame of a row costing the same.
Rounds Measure(const BenchOptions& options, const std::vector<double>& frameMs) {
    MeasuringSchedule schedule(options, frameMs.size());
    Rounds rounds{std::vector<size_t>(frameMs.size()), std::vector<double>(frameMs.size()),
                  std::vector<size_t>(frameMs.size())};
    for (size_t round = 0; !schedule.Done(); ++round) {
        for (size_t row = 0; row < frameMs.size(); ++row) {
            for (int frame = 0; schedule.TakesAnotherFrame(row, round, frame); ++frame) {
                schedule.Record(row, frameMs[row]);
                ++rounds.frames[row];
                rounds.timedMs[row] += frameMs[row];
                rounds.lastRound[row] = round;
            }
        }
        if (round > 100000) {
            ADD_FAILURE() << "the rounds never end";
            break;
        }
    }
    return rounds;
}

// Twelve rows, a cheap one among dear ones: each must be timed for the whole budget, not share
// one budget with the others and fall back to its least number of frames.
TEST(MeasuringScheduleTest, EveryRowSpendsTheBudgetAndHasItsFrames) {
    BenchOptions options;
    options.secondsPerRow = 2.0;
    options.minFrames = 10;
    std::vector<double> frameMs(12, 90.0);
    frameMs[0] = 0.1;
    frameMs[1] = 450.0;
    const Rounds rounds = Measure(options, frameMs);
    for (size_t row = 0; row < frameMs.size(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_GE(rounds.timedMs[row], 2000.0);
        // Never more than one frame past the budget or the frame count.
        EXPECT_LE(rounds.timedMs[row], std::max(2000.0, frameMs[row] * 10) + frameMs[row]);
        EXPECT_GE(rounds.frames[row], 10u);
    }
    EXPECT_GE(rounds.frames[0], 20000u);
}

// Cheap rows take many frames a turn and a row whose frame costs several slices sits rounds out,
// so that no row finishes in the first rounds and leaves the others to be measured alone later.
TEST(MeasuringScheduleTest, CheapAndDearRowsStayInterleavedToTheEnd) {
    BenchOptions options;
    options.secondsPerRow = 1.0;
    options.minFrames = 1;
    const Rounds rounds = Measure(options, {0.05, 3.0, 40.0, 120.0});
    const auto [first, last] =
        std::minmax_element(rounds.lastRound.begin(), rounds.lastRound.end());
    EXPECT_LE(*last - *first, 2u);
    EXPECT_GE(*first + 3, size_t(MeasuringSchedule::TurnsPerBudget));
}

TEST(MeasuringScheduleTest, AFrameCountIsExactWhateverTheBatch) {
    for (int batch : {1, 3, 7}) {
        SCOPED_TRACE(batch);
        BenchOptions options;
        options.frames = 5;
        options.batch = batch;
        const Rounds rounds = Measure(options, {0.05, 300.0});
        EXPECT_EQ(rounds.frames, (std::vector<size_t>{5, 5}));
    }
}

TEST(MeasuringScheduleTest, ABatchIsTheLeastATurnTakes) {
    BenchOptions options;
    options.secondsPerRow = 1.0;
    options.minFrames = 1;
    options.batch = 4;
    MeasuringSchedule schedule(options, 1);
    int frames = 0;
    while (schedule.TakesAnotherFrame(0, 0, frames)) {
        schedule.Record(0, 30.0);
        ++frames;
    }
    // The first round's pace is a twentieth of the budget, 50 ms: two frames would catch up.
    EXPECT_EQ(frames, 4);
}

} // namespace
