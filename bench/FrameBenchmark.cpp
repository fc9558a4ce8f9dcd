/*
 * Measures all rows at one frame size and returns a SizeMeasurement. Measure first times a fresh
 * instance of each row by itself, then keeps one instance per row alive through a warm-up and
 * through interleaved rounds, whose number and length a MeasuringSchedule decides. The frames of
 * the rounds go through TimeFrame, which takes the wall time and, with an active timer, the GPU
 * time. GL errors and changed host state are gathered by Warn in members of FrameBenchmark, so
 * they add up over several calls.
 */
#include "FrameBenchmark.h"

#include "GpuFrameTimer.h"
#include "HostFramebuffer.h"
#include "InputFeed.h"
#include "InputTexture.h"
#include "MeasuringSchedule.h"
#include "RowInstance.h"

#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <numeric>
#include <optional>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsBetween(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

struct FrameTiming {
    double wallMs = 0.0;
    std::optional<double> gpuMs;
};

// The timed part is the plugin's call and glFinish, nothing of the host's preparation.
FrameTiming TimeFrame(RowInstance& instance, const headless::InputTexture& input,
                      const headless::HostFramebuffer& target, const GpuFrameTimer& timer) {
    RowInstance::PrepareFrame(target);
    if (timer.Active())
        timer.Begin();
    const Clock::time_point start = Clock::now();
    instance.ProcessFrame(input, target);
    if (timer.Active())
        timer.End();
    // Blocks until the GPU has finished. Without it the clock would mostly show how long the
    // plugin takes to submit its commands.
    glFinish();
    const Clock::time_point end = Clock::now();
    FrameTiming timing;
    timing.wallMs = MillisecondsBetween(start, end);
    // Read after the end time is taken, so that fetching the query result does not count as frame
    // time.
    if (timer.Active())
        timing.gpuMs = timer.ElapsedMilliseconds();
    return timing;
}

// wall gets one value per measured frame, while gpu stays empty without an active timer, so the
// two need not have the same length.
struct RowSamples {
    std::vector<double> wall;
    std::vector<double> gpu;
};

std::string Fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

// The bindings hold pointers, so the rows and libraries behind them must outlive this object.
FrameBenchmark::FrameBenchmark(std::vector<RowBinding> rows, const BenchOptions& options,
                               headless::GLContext& context, toolsupport::ProgressLine& progress)
    : rows(std::move(rows)), options(options), context(context), progress(progress) {}

// insert reports whether the text is new. An error repeated in every round is thus listed once,
// while warnings keeps the order of first appearance.
void FrameBenchmark::Warn(const std::string& warning) {
    if (warned.insert(warning).second)
        warnings.push_back(warning);
}

void FrameBenchmark::CollectDebugErrors() {
    headless::DebugMessageLog& log = context.DebugMessages();
    if (log.Messages().empty())
        return;
    for (const headless::DebugMessage& error : log.Errors())
        Warn("GL error: " + headless::Describe(error));
    // Emptied after reading, or the next call would go through the same messages again.
    log.Clear();
}

void FrameBenchmark::CollectStateChanges(const std::string& label,
                                         const std::vector<std::string>& changes) {
    // The label is part of the text, so the same change made by two rows gives two warnings.
    for (const std::string& change : changes)
        Warn(label + " left the host's GL state changed: " + change);
}

SizeMeasurement FrameBenchmark::Measure(FrameSize size, InputFrames& frames,
                                        const std::string& progressPrefix) {
    headless::HostFramebuffer target = headless::HostFramebuffer::Create(size.width, size.height);
    InputFeed feed(frames);
    GpuFrameTimer timer = GpuFrameTimer::Create();

    SizeMeasurement measurement;
    measurement.size = size;
    // Sized up front so that an index into rows also fits measurement.rows.
    measurement.rows.resize(rows.size());

    // A fresh instance per row, alone: the program is built again (the toolkit shares programs
    // only between live instances) and the targets are made at this size.
    for (size_t row = 0; row < rows.size(); ++row) {
        const BenchRow& definition = *rows[row].row;
        progress.Update(progressPrefix + "  first frame: " + definition.label);
        const Clock::time_point start = Clock::now();
        RowInstance instance = RowInstance::Instantiate(*rows[row].library, definition, size);
        const Clock::time_point instantiated = Clock::now();
        instance.ProcessWatchedFrame(feed.Show(0), target);
        // Makes the work of the first frame end inside the measured span, where it counts towards
        // firstFrameMs.
        glFinish();
        const Clock::time_point finished = Clock::now();
        measurement.rows[row].firstFrame = {MillisecondsBetween(start, instantiated),
                                            MillisecondsBetween(instantiated, finished)};
        CollectStateChanges(definition.label, instance.StateChanges());
        instance.Deinstantiate();
        CollectDebugErrors();
    }

    const Clock::time_point warmupStart = Clock::now();
    std::vector<RowInstance> instances;
    for (const RowBinding& binding : rows) {
        instances.push_back(RowInstance::Instantiate(*binding.library, *binding.row, size));
        instances.back().ProcessWatchedFrame(feed.Show(0), target);
        CollectStateChanges(binding.row->label, instances.back().StateChanges());
    }
    // The input frame each row's instance got last; every instance starts with frame 0.
    std::vector<size_t> lastFrame(rows.size(), 0);
    // The count is raised before use, so the first frame after instantiation shows input 1. Each
    // row counts for itself, which gives the nth frame of every row the same picture however the
    // turns fall. Show runs before TimeFrame, outside the timed part.
    const auto timeNextFrame = [&](size_t row) {
        const headless::InputTexture& input = feed.Show(++lastFrame[row]);
        return TimeFrame(instances[row], input, target, timer);
    };
    progress.Update(progressPrefix + "  warm-up");
    // Goes on while either goal is open. With 3 frames and 2 seconds, quick rows render many more
    // than 3; with 1 frame and 0 seconds, the loop makes a single pass over the rows.
    const auto warming = [&](int frame) {
        return frame < options.warmupFrames ||
               MillisecondsBetween(warmupStart, Clock::now()) < options.warmupSeconds * 1000.0;
    };
    for (int frame = 0; warming(frame); ++frame)
        for (size_t row = 0; row < rows.size(); ++row)
            timeNextFrame(row);
    CollectDebugErrors();

    std::vector<RowSamples> samples(rows.size());
    MeasuringSchedule schedule(options, rows.size());
    const Clock::time_point roundsStart = Clock::now();
    const std::string goal = options.frames
                                 ? std::to_string(*options.frames) + " frames a row"
                                 : Fixed(options.secondsPerRow, 1) + " s and " +
                                       std::to_string(options.minFrames) + " frames a row";
    while (!schedule.Done()) {
        const size_t round = measurement.rounds;
        for (size_t turn = 0; turn < rows.size(); ++turn) {
            // Shifts the starting row by one each round: with three rows, round 0 runs 0, 1, 2 and
            // round 1 runs 1, 2, 0. No row is tied to one place in the round.
            const size_t row = (round + turn) % rows.size();
            for (int frame = 0; schedule.TakesAnotherFrame(row, round, frame); ++frame) {
                const FrameTiming timing = timeNextFrame(row);
                // Recorded before the loop condition asks for another frame, so the schedule
                // decides with this frame's time included.
                schedule.Record(row, timing.wallMs);
                samples[row].wall.push_back(timing.wallMs);
                if (timing.gpuMs)
                    samples[row].gpu.push_back(*timing.gpuMs);
            }
        }
        // Raised only after all turns, so round above counts from 0 while the progress line shows
        // finished rounds. Collecting errors and updating the line happen between timed frames and
        // enter no sample.
        ++measurement.rounds;
        CollectDebugErrors();
        const double elapsed = MillisecondsBetween(roundsStart, Clock::now()) / 1000.0;
        progress.Update(progressPrefix + "  round " + std::to_string(measurement.rounds) + ", " +
                        std::to_string(schedule.RowsDone()) + " of " + std::to_string(rows.size()) +
                        " rows done in " + Fixed(elapsed, 1) + " s (goal " + goal + ")");
    }

    for (size_t row = 0; row < rows.size(); ++row) {
        // The dereference needs at least one sample per row, which is why --frames and
        // --min-frames do not accept 0.
        measurement.rows[row].wall = *toolsupport::Summarise(samples[row].wall);
        measurement.rows[row].timedSeconds =
            std::accumulate(samples[row].wall.begin(), samples[row].wall.end(), 0.0) / 1000.0;
        // Kept as an optional, because without timer queries there are no GPU samples to
        // summarise.
        measurement.rows[row].gpu = toolsupport::Summarise(samples[row].gpu);
    }
    for (RowInstance& instance : instances)
        instance.Deinstantiate();
    // Runs once more after the instances are gone, so that errors raised while they shut down are
    // reported too.
    CollectDebugErrors();
    timer.Release();
    feed.Release();
    target.Release();
    return measurement;
}

} // namespace bench
