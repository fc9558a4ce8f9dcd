// The clock a host sends is not always a clock: it stands, runs backwards, jumps by hours or is
// NaN, and beat information comes with phases outside 0..1 and tempos of 0 or millions. Every
// frame must stay a valid picture.
#include "Checks.h"
#include "TestHost.h"

#include <limits>

namespace ffglcheck {
namespace {

constexpr uint32_t FrameWidth = 40;
constexpr uint32_t FrameHeight = 24;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Infinity = std::numeric_limits<float>::infinity();

// One value for the clock, with the words that name it in failure messages.
struct TimeStep {
    const char* what;
    double seconds;
};

// One tempo and bar phase, with the words that name them in failure messages.
struct BeatStep {
    const char* what;
    float bpm;
    float phase;
};

} // namespace

// One instance goes through all the steps, so each value meets the state that the earlier ones
// left behind. First the clock varies, then the beat.
void CheckHostTime(CheckRun& run) {
    TestHost host(run.pluginPath, run.report);
    const headless::InputTexture& input = host.PatternInput(FrameWidth, FrameHeight);
    const headless::HostFramebuffer& target = host.Target(FrameWidth, FrameHeight);
    std::unique_ptr<Instance> instance = host.RequireInstance(FrameWidth, FrameHeight);

    // The order matters, as most steps are odd only against the one before: 5 s runs backwards
    // because 10 s came first, and the jump goes from 5 s to 5 + 5 * 3600 = 18005 s. The last step
    // is ordinary again and shows whether the plugin recovers from NaN and the infinities.
    const TimeStep times[] = {
        {"time 0", 0.0},
        {"time standing at 0", 0.0},
        {"time 10 s", 10.0},
        {"time back to 5 s", 5.0},
        {"time jumping 5 hours", 5.0 + 5 * 3600.0},
        {"time back to 0", 0.0},
        {"negative time", -42.0},
        {"time 1e9 s", 1e9},
        {"time NaN", std::numeric_limits<double>::quiet_NaN()},
        {"time +infinity", std::numeric_limits<double>::infinity()},
        {"time -infinity", -std::numeric_limits<double>::infinity()},
        {"time 1 s again", 1.0},
    };
    // Each odd step spoils one field and keeps the other ordinary, so a failure points to either
    // tempo or phase. The last one is ordinary in both.
    const BeatStep beats[] = {
        {"bar phase -0.5", 120.0f, -0.5f}, {"bar phase 1.5", 120.0f, 1.5f},
        {"bar phase NaN", 120.0f, NaN},    {"BPM 0", 0.0f, 0.25f},
        {"BPM 1e9", 1e9f, 0.25f},          {"negative BPM", -120.0f, 0.25f},
        {"BPM NaN", NaN, 0.25f},           {"BPM infinity", Infinity, 0.25f},
        {"BPM 120 again", 120.0f, 0.25f},
    };
    uint32_t frames = 0;
    // Renders two frames with the current clock and beat and audits the second. A failed frame
    // ends the step before the audit, as there is no new picture to judge, and is not counted.
    // With no failure, 12 times and 9 beats make 42 frames.
    const auto frame = [&](const std::string& what) {
        for (int i = 0; i < 2; ++i, ++frames) {
            if (instance->Frame(&input, target, "a frame with " + what) != FF_SUCCESS) {
                run.report.Fail(what + ": the frame failed");
                return;
            }
        }
        host.AuditFrame(target, what);
    };
    for (const TimeStep& step : times) {
        // The plugin may refuse a time with FF_FAIL; the frame after it must render all the same.
        const FFResult answer = instance->SetTime(step.seconds);
        if (answer != FF_SUCCESS && answer != FF_FAIL)
            run.report.Fail(std::string(step.what) + ": FF_SET_TIME answered " +
                            std::to_string(answer));
        frame(step.what);
    }
    for (const BeatStep& step : beats) {
        const BeatInfoStruct beat{step.bpm, step.phase};
        // The answer is not looked at; the frames that follow decide.
        instance->Call(FF_SET_BEATINFO, &beat);
        frame(step.what);
    }
    instance->Deinstantiate();
    run.report.Summary(std::to_string(std::size(times)) + " host times and " +
                       std::to_string(std::size(beats)) + " beats, " + std::to_string(frames) +
                       " frames");
}

} // namespace ffglcheck
