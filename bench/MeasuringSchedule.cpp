/*
 * Counts each row's timed frames and milliseconds and decides from them whether that row times
 * another frame. Record alone changes the counts, so it has to follow each timed frame before the
 * next question is asked.
 */
#include "MeasuringSchedule.h"

namespace bench {

MeasuringSchedule::MeasuringSchedule(const BenchOptions& options, size_t rows)
    : options(options), progress(rows) {}

bool MeasuringSchedule::TakesAnotherFrame(size_t row, size_t round, int framesThisTurn) const {
    if (RowDone(row))
        return false;
    // A turn once begun fills its batch even past the pace, unless RowDone ends it.
    if (framesThisTurn > 0 && framesThisTurn < options.batch)
        return true;
    if (options.frames)
        return framesThisTurn < options.batch;
    // With a 2 s budget the pace is 100 ms in round 0 and 200 ms in round 1.
    const double paceMs =
        options.secondsPerRow * 1000.0 * static_cast<double>(round + 1) / TurnsPerBudget;
    return progress[row].timedMs < paceMs;
}

void MeasuringSchedule::Record(size_t row, double wallMs) {
    ++progress[row].frames;
    progress[row].timedMs += wallMs;
}

bool MeasuringSchedule::RowDone(size_t row) const {
    const RowProgress& measured = progress[row];
    if (options.frames)
        return measured.frames >= static_cast<size_t>(*options.frames);
    return measured.timedMs >= options.secondsPerRow * 1000.0 &&
           measured.frames >= static_cast<size_t>(options.minFrames);
}

size_t MeasuringSchedule::RowsDone() const {
    size_t done = 0;
    for (size_t row = 0; row < progress.size(); ++row)
        done += RowDone(row) ? 1 : 0;
    return done;
}

bool MeasuringSchedule::Done() const {
    return RowsDone() == progress.size();
}

} // namespace bench
