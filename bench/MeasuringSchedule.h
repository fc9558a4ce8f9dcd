// How long each row of an interleaved measurement is timed. With a frame count every row gets
// exactly that many frames, batch frames a turn. With a time budget every row must spend the
// budget in its timed calls and reach its least number of frames, and the rows keep one pace:
// by the end of round r each row should have timed r + 1 slices of the budget. A row behind the
// pace takes a turn of at least batch frames that lasts until it has caught up; a row ahead of it
// (one frame may cost several slices) sits the round out. Cheap and dear rows thus reach their
// budgets in about the same round and stay interleaved to the end, rather than the cheap rows
// finishing first and the dear ones being measured alone. A row that has its time and frames
// sits out the rounds that are left.
#pragma once

#include "BenchOptions.h"

#include <cstddef>
#include <vector>

namespace bench {

class MeasuringSchedule {
public:
    // Slices a time budget is cut into: enough rounds for drift to hit every row alike, few
    // enough that a slice still holds several cheap frames.
    static constexpr int TurnsPerBudget = 20;

    MeasuringSchedule(const BenchOptions& options, size_t rows);

    // Whether row, having timed framesThisTurn frames so far in round, times another one.
    bool TakesAnotherFrame(size_t row, size_t round, int framesThisTurn) const;
    void Record(size_t row, double wallMs);
    bool RowDone(size_t row) const;
    size_t RowsDone() const;
    bool Done() const;

private:
    struct RowProgress {
        size_t frames = 0;
        double timedMs = 0.0;
    };

    const BenchOptions& options;
    std::vector<RowProgress> progress;
};

} // namespace bench
