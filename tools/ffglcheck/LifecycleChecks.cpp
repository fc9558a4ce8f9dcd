// What a long session in a host does to the process: instances made and ended again and again,
// and one instance rendering for a long time while its settings change. GL objects and memory
// must come back to where they were, and frames must not slow down.
#include "Checks.h"
#include "GLObjectCensus.h"
#include "GrowthTrend.h"
#include "SampleStatistics.h"
#include "SteadyPictures.h"
#include "TestHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace ffglcheck {
namespace {

constexpr uint32_t CycleWidth = 64;
constexpr uint32_t CycleHeight = 36;
constexpr uint32_t SoakWidth = 128;
constexpr uint32_t SoakHeight = 72;
// Enough cycles that each third of the series sampled after the warm-up holds several samples.
constexpr uint32_t MinimumCycles = 16;
constexpr uint32_t FramesPerChange = 20;

// Growth allowed per step, far above what a sound plugin shows on a software driver (well under
// 1 KiB a cycle or a frame of heap once the driver's caches are full) and far below a plugin that
// keeps an instance's worth of objects or a frame's buffer. A GL object made and kept once every
// four steps is a leak; one made once, in one half, is not. Resident memory follows the heap, give
// or take the allocator's pages: only a gross growth beyond the heap's is a finding.
// Beside a kept instance what instances share stays, and the driver compiles nothing again.
constexpr GrowthAllowance KeptInstanceCycle{64.0 * 1024, 2.0 * 1024 * 1024, 0.25};
// With no instance left, everything shared is made and freed again, and the driver compiles the
// programs again, keeping some memory of its own each time.
constexpr GrowthAllowance FreshInstanceCycle{512.0 * 1024, 4.0 * 1024 * 1024, 0.25};
// Per change of settings, every FramesPerChange frames.
constexpr GrowthAllowance SoakChange{FramesPerChange * 4.0 * 1024, FramesPerChange * 64.0 * 1024,
                                     0.25};

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// One frame, waited for, as a host's frame ends with the picture on screen.
double TimedFrame(Instance& instance, const headless::InputTexture& input,
                  const headless::HostFramebuffer& target, CheckReport& report) {
    const auto start = std::chrono::steady_clock::now();
    const FFResult answer = instance.Frame(&input, target);
    glFinish();
    const double elapsed = Milliseconds(std::chrono::steady_clock::now() - start);
    if (answer != FF_SUCCESS)
        report.Fail("a frame failed");
    return elapsed;
}

struct SideBySide {
    double first;
    double second;
};

// The median frame of each instance, a frame of each in turn, so that whatever else the machine
// does weighs on both alike.
SideBySide MediansSideBySide(Instance& first, Instance& second, const headless::InputTexture& input,
                             const headless::HostFramebuffer& target, CheckReport& report,
                             uint32_t frames) {
    std::vector<double> firstTimes;
    std::vector<double> secondTimes;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        firstTimes.push_back(TimedFrame(first, input, target, report));
        secondTimes.push_back(TimedFrame(second, input, target, report));
    }
    return {toolsupport::Summarise(firstTimes)->median,
            toolsupport::Summarise(secondTimes)->median};
}

// A value a host might send for the parameter: anywhere in its range, an element, on or off.
float RandomValue(CheckRun& run, const toolsupport::ParameterInfo& parameter) {
    switch (parameter.type) {
    case FF_TYPE_BOOLEAN:
    case FF_TYPE_EVENT:
        return static_cast<float>(run.Pick(0, 1));
    case FF_TYPE_OPTION:
        return parameter.options.empty()
                   ? 0.0f
                   : parameter.options[run.Pick(0, parameter.options.size() - 1)].value;
    case FF_TYPE_INTEGER:
        return std::round(run.PickFloat(parameter.low, parameter.high));
    default:
        return run.PickFloat(parameter.low, parameter.high);
    }
}

} // namespace

void CheckLifecycle(CheckRun& run) {
    TestHost host(run.pluginPath, run.report);
    const headless::InputTexture& input = host.PatternInput(CycleWidth, CycleHeight);
    const headless::HostFramebuffer& target = host.Target(CycleWidth, CycleHeight);
    const GLObjectCensus beforeAny = GLObjectCensus::Take();
    const uint32_t cycles = std::max<uint32_t>(MinimumCycles, run.level * run.level);

    const auto cycle = [&](bool audit) {
        std::unique_ptr<Instance> instance = host.RequireInstance(CycleWidth, CycleHeight);
        for (int frame = 0; frame < 2; ++frame)
            if (instance->Frame(&input, target) != FF_SUCCESS)
                run.report.Fail("a frame of a fresh instance failed");
        if (audit)
            host.AuditFrame(target, "a fresh instance's second frame");
        instance->Deinstantiate();
    };
    // The first cycle may leave what a plugin keeps for the process or the context, and a
    // software driver fills its caches over the first few: samples start after a quarter of the
    // cycles.
    const auto churn = [&](GLObjectCensus& afterFirst) {
        cycle(true);
        afterFirst = GLObjectCensus::Take();
        ResourceSeries series;
        for (uint32_t i = 1; i < cycles; ++i) {
            cycle(i + 1 == cycles);
            if (i >= cycles / 4)
                series.Sample();
        }
        return series;
    };

    // While one instance stays, what instances share (programs) stays too, and the driver
    // compiles nothing again: what grows is the plugin's own.
    std::unique_ptr<Instance> keeper = host.RequireInstance(CycleWidth, CycleHeight);
    keeper->Frame(&input, target);
    GLObjectCensus keptFirst;
    const ResourceSeries kept = churn(keptFirst);
    keeper->Deinstantiate();
    kept.Judge(run.report, KeptInstanceCycle, "a cycle beside a kept instance");

    // Every instance gone in each cycle.
    GLObjectCensus afterFirst;
    const ResourceSeries fresh = churn(afterFirst);
    if (afterFirst.Total() != beforeAny.Total())
        run.report.Fail("GL objects left behind once no instance is alive: " +
                        DescribeGrowth(beforeAny, afterFirst));
    fresh.Judge(run.report, FreshInstanceCycle, "a cycle from no instance");

    run.report.Summary(
        std::to_string(cycles) + " cycles beside a kept instance: " + kept.Describe("a cycle") +
        "; " + std::to_string(cycles) + " cycles from no instance: " + fresh.Describe("a cycle") +
        ", left after the last " + DescribeGrowth(beforeAny, afterFirst));
    run.report.Measure("cycles", cycles);
    kept.Measure(run.report, "kept");
    fresh.Measure(run.report, "fresh");
    run.report.Measure("glObjectsLeftAfterInstances", afterFirst.Total() - beforeAny.Total());
}

void CheckSoak(CheckRun& run) {
    TestHost host(run.pluginPath, run.report);
    const toolsupport::ParameterCatalogue& parameters = host.Parameters();
    const headless::InputTexture& input = host.PatternInput(SoakWidth, SoakHeight);
    const headless::HostFramebuffer& target = host.Target(SoakWidth, SoakHeight);
    std::unique_ptr<Instance> instance = host.RequireInstance(SoakWidth, SoakHeight);
    const uint32_t window = 60;
    const uint32_t frames = std::max<uint32_t>(200, 40 * run.level * run.level);

    std::vector<const toolsupport::ParameterInfo*> adjustable;
    for (const toolsupport::ParameterInfo& parameter : parameters.Parameters())
        if (!IsTextParamType(parameter.type) && parameter.type != FF_TYPE_BUFFER)
            adjustable.push_back(&parameter);

    // The warm-up does once what the soak does often, so that one-off allocations (the driver's
    // readback buffers, what a plugin makes on the first use of a feature and keeps) fall before
    // the start: every element of every option and both ends of every range, then the defaults.
    double seconds = 0.0;
    const auto warmFrames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            seconds += 1.0 / 60.0;
            instance->SetTime(seconds);
            instance->Frame(&input, target);
        }
    };
    for (const toolsupport::ParameterInfo* parameter : adjustable) {
        std::vector<float> values;
        if (parameter->type == FF_TYPE_OPTION)
            for (const toolsupport::ParameterOption& option : parameter->options)
                values.push_back(option.value);
        else
            values = {parameter->low, parameter->high};
        for (float value : values) {
            instance->SetValue(parameter->index, value, "warming up " + parameter->name);
            warmFrames(3);
        }
        instance->SetValue(parameter->index, parameter->defaultValue);
    }
    // The soak's changes, drawn up front: they are played twice, and only the second time is
    // measured. What a plugin keeps of the first time, such as a bounded cache of programs built
    // for the settings it met, is then no finding, while anything made and lost on every change
    // or frame shows again.
    struct Change {
        const toolsupport::ParameterInfo* parameter;
        float value;
    };
    std::vector<Change> changes;
    if (!adjustable.empty())
        for (uint32_t frame = 0; frame < frames; frame += FramesPerChange) {
            const toolsupport::ParameterInfo& parameter =
                *adjustable[run.Pick(0, adjustable.size() - 1)];
            changes.push_back({&parameter, RandomValue(run, parameter)});
        }
    // series: sampled after the last frame under each change.
    const auto playChanges = [&](const std::string& round, ResourceSeries* series) {
        // What differs from the defaults, so that a finding names the settings to repeat it with.
        Settings changed;
        for (uint32_t frame = 0; frame < frames; ++frame) {
            if (frame % FramesPerChange == 0 && frame / FramesPerChange < changes.size()) {
                const Change& change = changes[frame / FramesPerChange];
                instance->SetValue(change.parameter->index, change.value,
                                   "changing " + change.parameter->name);
                const auto same = [&change](const Setting& setting) {
                    return setting.index == change.parameter->index;
                };
                changed.erase(std::remove_if(changed.begin(), changed.end(), same), changed.end());
                changed.push_back({change.parameter->index, change.value});
            }
            seconds += 1.0 / 60.0;
            instance->SetTime(seconds);
            if (instance->Frame(&input, target) != FF_SUCCESS)
                run.report.Fail("a frame failed");
            else if (frame % 97 == 0)
                host.AuditFrame(target, round + " frame " + std::to_string(frame) + " under " +
                                            DescribeSettings(changed, parameters));
            if (series != nullptr && frame % FramesPerChange == FramesPerChange - 1)
                series->Sample();
        }
        for (const toolsupport::ParameterInfo* parameter : adjustable)
            instance->SetValue(parameter->index, parameter->defaultValue);
        warmFrames(30);
    };
    warmFrames(30);
    playChanges("rehearsal", nullptr);
    host.AuditFrame(target, "a warm-up frame");

    // Each round ends on the defaults, so the end is measured with the settings of a fresh
    // instance, past the first frames that pay for compiling. Should it still draw with slower
    // programs than the soaked one settled into, it is only the slower of the two.
    ResourceSeries series;
    playChanges("soak", &series);
    std::unique_ptr<Instance> fresh = host.RequireInstance(SoakWidth, SoakHeight);
    for (int frame = 0; frame < 30; ++frame) {
        fresh->SetTime(frame / 60.0);
        fresh->Frame(&input, target);
    }
    const SideBySide medians =
        MediansSideBySide(*instance, *fresh, input, target, run.report, window);
    fresh->Deinstantiate();
    instance->Deinstantiate();

    series.Judge(run.report, SoakChange, "a change of settings");
    const double drift = medians.first / std::max(medians.second, 1e-3);
    // Only a frame twice as slow and 2 ms slower is a finding: frames of the same work vary.
    if (medians.first > 2.0 * medians.second + 2.0)
        run.report.Fail("frames slowed to a median of " + std::to_string(medians.first) +
                        " ms, where a fresh instance beside it takes " +
                        std::to_string(medians.second) + " ms");
    char times[160];
    std::snprintf(times, sizeof times,
                  "frame median %.3f ms, a fresh instance beside it %.3f ms (x%.2f)", medians.first,
                  medians.second, drift);
    run.report.Summary(std::to_string(frames) + " frames at " + std::to_string(SoakWidth) + "x" +
                       std::to_string(SoakHeight) + " with settings changing every " +
                       std::to_string(FramesPerChange) + ": " + times + ", " +
                       series.Describe("a change"));
    run.report.Measure("frames", frames);
    run.report.Measure("soakedMedianMs", medians.first);
    run.report.Measure("freshMedianMs", medians.second);
    series.Measure(run.report, "change");
}

} // namespace ffglcheck
