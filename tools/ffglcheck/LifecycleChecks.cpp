// What a long session in a host does to the process: instances made and ended again and again,
// and one instance rendering for a long time while its settings change. GL objects and memory
// must come back to where they were, and frames must not slow down.
#include "Checks.h"
#include "GLObjectCensus.h"
#include "ProcessMemory.h"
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

// Heap growth allowed over a soak: what the driver's own caches move by.
constexpr int64_t HeapSlackBytes = 256 * 1024;
// Per cycle beside a kept instance: a software driver keeps some memory of every vertex array,
// buffer and framebuffer made and deleted (a trivial one-pass effect shows half of this). A
// plugin's own leak of an instance's worth of objects goes far beyond it; LeakSanitizer in the
// sanitizer build finds the small ones.
constexpr int64_t CycleSlackBytes = 256 * 1024;
// What a software driver keeps of each program it compiles again once every instance is gone
// (a trivial one-pass effect shows a third of this).
constexpr int64_t DriverCompileSlackBytes = 4 * 1024 * 1024;
// Resident memory follows the heap, give or take the allocator's pages: beyond the heap's
// allowance only a gross growth is a finding.
constexpr int64_t ResidentSlackBytes = 64 * 1024 * 1024;

std::string Kibibytes(int64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.0f KiB", static_cast<double>(bytes) / 1024.0);
    return text;
}

struct MemoryGrowth {
    int64_t resident = 0;
    std::optional<int64_t> heap;
};

MemoryGrowth Growth(const MemorySample& from, const MemorySample& to) {
    MemoryGrowth growth;
    growth.resident =
        static_cast<int64_t>(to.residentBytes) - static_cast<int64_t>(from.residentBytes);
    if (from.heapBytes && to.heapBytes)
        growth.heap = static_cast<int64_t>(*to.heapBytes) - static_cast<int64_t>(*from.heapBytes);
    return growth;
}

std::string DescribeMemory(const MemoryGrowth& growth) {
    return "RSS " + Kibibytes(growth.resident) +
           (growth.heap ? ", heap " + Kibibytes(*growth.heap) : "");
}

void JudgeMemory(CheckReport& report, const std::string& over, const MemoryGrowth& growth,
                 int64_t heapAllowance) {
    // Without the heap's figure a sanitizer's allocator is at work, whose quarantine keeps freed
    // memory resident: neither figure says anything then, and its leak checker judges instead.
    if (!growth.heap)
        return;
    if (*growth.heap > heapAllowance)
        report.Fail("the heap grew by " + Kibibytes(*growth.heap) + " over " + over);
    if (growth.resident > heapAllowance + ResidentSlackBytes)
        report.Fail("resident memory grew by " + Kibibytes(growth.resident) + " over " + over);
}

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

double MedianFrame(Instance& instance, const headless::InputTexture& input,
                   const headless::HostFramebuffer& target, CheckReport& report, uint32_t frames) {
    std::vector<double> times;
    for (uint32_t frame = 0; frame < frames; ++frame)
        times.push_back(TimedFrame(instance, input, target, report));
    return toolsupport::Summarise(times)->median;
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
    const uint32_t cycles = std::max(4, run.level * run.level);

    const auto cycle = [&](bool audit) {
        std::unique_ptr<Instance> instance = host.RequireInstance(CycleWidth, CycleHeight);
        for (int frame = 0; frame < 2; ++frame)
            if (instance->Frame(&input, target) != FF_SUCCESS)
                run.report.Fail("a frame of a fresh instance failed");
        if (audit)
            host.AuditFrame(target, "a fresh instance's second frame");
        instance->Deinstantiate();
    };
    const auto churn = [&](GLObjectCensus& afterFirst, MemoryGrowth& growth) {
        // The first cycle may leave what a plugin keeps for the process or the context.
        cycle(true);
        afterFirst = GLObjectCensus::Take();
        // A software driver fills caches of compiled shader variants over the first cycles and
        // then stops growing; a leak grows in every cycle, so the memory is judged over the
        // second half.
        const uint32_t measuredFrom = cycles / 2;
        for (uint32_t i = 1; i < measuredFrom; ++i)
            cycle(false);
        const MemorySample start = SampleMemory();
        for (uint32_t i = measuredFrom; i < cycles; ++i)
            cycle(i + 1 == cycles);
        growth = Growth(start, SampleMemory());
        return GLObjectCensus::Take();
    };

    // While one instance stays, what instances share (programs) stays too, and the driver
    // compiles nothing again: what grows is the plugin's own.
    std::unique_ptr<Instance> keeper = host.RequireInstance(CycleWidth, CycleHeight);
    keeper->Frame(&input, target);
    GLObjectCensus keptFirst;
    MemoryGrowth keptGrowth;
    const GLObjectCensus keptLast = churn(keptFirst, keptGrowth);
    keeper->Deinstantiate();
    if (keptLast.Total() != keptFirst.Total())
        run.report.Fail("GL objects grew over " + std::to_string(cycles - 1) +
                        " cycles beside a kept instance: " + DescribeGrowth(keptFirst, keptLast));
    JudgeMemory(run.report,
                "the last " + std::to_string(cycles - cycles / 2) +
                    " cycles beside a kept instance",
                keptGrowth, CycleSlackBytes * static_cast<int64_t>(cycles - cycles / 2));

    // Every instance gone in each cycle: everything shared is made and freed again, and the
    // driver compiles the programs again, keeping some memory of its own each time.
    GLObjectCensus afterFirst;
    MemoryGrowth growth;
    const GLObjectCensus afterLast = churn(afterFirst, growth);
    if (afterFirst.Total() != beforeAny.Total())
        run.report.Fail("GL objects left behind once no instance is alive: " +
                        DescribeGrowth(beforeAny, afterFirst));
    if (afterLast.Total() != afterFirst.Total())
        run.report.Fail("GL objects grew over " + std::to_string(cycles - 1) +
                        " cycles: " + DescribeGrowth(afterFirst, afterLast));
    JudgeMemory(run.report,
                "the last " + std::to_string(cycles - cycles / 2) + " cycles of no instance to one",
                growth, DriverCompileSlackBytes * static_cast<int64_t>(cycles - cycles / 2));

    run.report.Summary(std::to_string(cycles) + " cycles beside a kept instance: GL objects " +
                       DescribeGrowth(keptFirst, keptLast) + ", " + DescribeMemory(keptGrowth) +
                       "; " + std::to_string(cycles) + " cycles from no instance: GL objects " +
                       DescribeGrowth(afterFirst, afterLast) + ", left after the last " +
                       DescribeGrowth(beforeAny, afterFirst) + ", " + DescribeMemory(growth));
    run.report.Measure("cycles", cycles);
    run.report.Measure("keptGlObjectGrowth", keptLast.Total() - keptFirst.Total());
    run.report.Measure("keptResidentGrowthBytes", keptGrowth.resident);
    if (keptGrowth.heap)
        run.report.Measure("keptHeapGrowthBytes", *keptGrowth.heap);
    run.report.Measure("glObjectGrowth", afterLast.Total() - afterFirst.Total());
    run.report.Measure("glObjectsLeftAfterInstances", afterFirst.Total() - beforeAny.Total());
    run.report.Measure("residentGrowthBytes", growth.resident);
    if (growth.heap)
        run.report.Measure("heapGrowthBytes", *growth.heap);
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
        for (uint32_t frame = 0; frame < frames; frame += 20) {
            const toolsupport::ParameterInfo& parameter =
                *adjustable[run.Pick(0, adjustable.size() - 1)];
            changes.push_back({&parameter, RandomValue(run, parameter)});
        }
    const auto playChanges = [&](const std::string& round) {
        // What differs from the defaults, so that a finding names the settings to repeat it with.
        Settings changed;
        for (uint32_t frame = 0; frame < frames; ++frame) {
            if (frame % 20 == 0 && frame / 20 < changes.size()) {
                const Change& change = changes[frame / 20];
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
        }
        for (const toolsupport::ParameterInfo* parameter : adjustable)
            instance->SetValue(parameter->index, parameter->defaultValue);
        warmFrames(30);
    };
    warmFrames(30);
    playChanges("rehearsal");
    host.AuditFrame(target, "a warm-up frame");
    const double startMedian = MedianFrame(*instance, input, target, run.report, window);
    const GLObjectCensus startCensus = GLObjectCensus::Take();
    const MemorySample startMemory = SampleMemory();

    // Each round ends on the defaults, so the end is measured with the settings of the start.
    playChanges("soak");
    const double endMedian = MedianFrame(*instance, input, target, run.report, window);
    const GLObjectCensus endCensus = GLObjectCensus::Take();
    const MemoryGrowth growth = Growth(startMemory, SampleMemory());
    instance->Deinstantiate();

    // Fewer is no finding: instances may share scratch targets of equal size.
    if (endCensus.Total() > startCensus.Total())
        run.report.Fail("GL objects grew over the soak: " + DescribeGrowth(startCensus, endCensus));
    JudgeMemory(run.report, std::to_string(frames) + " frames", growth, HeapSlackBytes);
    const double drift = endMedian / std::max(startMedian, 1e-3);
    // Machines share their cores: only a frame twice as slow and 2 ms slower is a finding.
    if (endMedian > 2.0 * startMedian + 2.0)
        run.report.Fail("frames slowed from a median of " + std::to_string(startMedian) +
                        " ms to " + std::to_string(endMedian) + " ms");
    char times[128];
    std::snprintf(times, sizeof times, "frame median %.3f ms -> %.3f ms (x%.2f)", startMedian,
                  endMedian, drift);
    run.report.Summary(std::to_string(frames) + " frames at " + std::to_string(SoakWidth) + "x" +
                       std::to_string(SoakHeight) + " with settings changing: " + times +
                       ", GL objects " + DescribeGrowth(startCensus, endCensus) + ", " +
                       DescribeMemory(growth));
    run.report.Measure("frames", frames);
    run.report.Measure("startMedianMs", startMedian);
    run.report.Measure("endMedianMs", endMedian);
    run.report.Measure("glObjectGrowth", endCensus.Total() - startCensus.Total());
    run.report.Measure("residentGrowthBytes", growth.resident);
    if (growth.heap)
        run.report.Measure("heapGrowthBytes", *growth.heap);
}

} // namespace ffglcheck
