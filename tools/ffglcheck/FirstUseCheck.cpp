// The frames a user notices: the first one of a new instance, and the first one after a setting
// switches on a pass that has not run yet (a debris material, a smaller render scale, motion).
// Each is measured against a steady frame; work done on first use (a shader compiled, targets
// made) shows as a multiple of it. So does the slowest frame of the next second and a half: a
// plugin that builds a cheaper program once its settings have stood still draws with it first
// there, and a driver that translates programs at their first draw pays for it in that frame.
#include "Checks.h"
#include "SampleStatistics.h"
#include "TestHost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace ffglcheck {
namespace {

constexpr uint32_t FrameWidth = 160;
constexpr uint32_t FrameHeight = 90;
constexpr uint32_t SteadyFrames = 15;
constexpr auto SettleSpan = std::chrono::milliseconds(1500);

// Parameters that switch passes on in effect frameworks, as hosts show their names.
const char* const PassSwitches[] = {"Material", "Render Scale", "Motion Mode"};

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

class FrameTimer {
public:
    FrameTimer(Instance& instance, const headless::InputTexture& input,
               const headless::HostFramebuffer& target, CheckReport& report)
        : instance(instance), input(input), target(target), report(report) {}

    double Frame(const std::string& what) {
        const auto start = std::chrono::steady_clock::now();
        if (instance.Frame(&input, target, "a frame with " + what) != FF_SUCCESS)
            report.Fail(what + ": a frame failed");
        glFinish();
        return Milliseconds(std::chrono::steady_clock::now() - start);
    }

    double Steady(const std::string& what, uint32_t frames) {
        std::vector<double> times;
        for (uint32_t i = 0; i < frames; ++i)
            times.push_back(Frame(what));
        return toolsupport::Summarise(times)->median;
    }

private:
    Instance& instance;
    const headless::InputTexture& input;
    const headless::HostFramebuffer& target;
    CheckReport& report;
};

std::string Timing(double milliseconds, double steady) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f ms (x%.1f)", milliseconds, milliseconds / steady);
    return text;
}

} // namespace

void CheckFirstUse(CheckRun& run) {
    TestHost host(run.pluginPath, run.report);
    const toolsupport::ParameterCatalogue& parameters = host.Parameters();
    const headless::InputTexture& input = host.PatternInput(FrameWidth, FrameHeight);
    // Timed as hosts render: into an 8-bit framebuffer.
    const headless::HostFramebuffer& target = host.Target(FrameWidth, FrameHeight, GL_RGBA8);

    const auto made = std::chrono::steady_clock::now();
    std::unique_ptr<Instance> instance = host.RequireInstance(FrameWidth, FrameHeight);
    const double instantiation = Milliseconds(std::chrono::steady_clock::now() - made);
    FrameTimer timer(*instance, input, target, run.report);
    const double first = timer.Frame("the first frame");
    timer.Steady("the defaults", 3);
    const double steady = std::max(timer.Steady("the defaults", SteadyFrames), 1e-3);
    run.report.Detail("instantiation " + Timing(instantiation, steady) + ", first frame " +
                      Timing(first, steady) + "; steady frame " +
                      Timing(steady, steady).substr(0, Timing(steady, steady).find(" (")) + " at " +
                      std::to_string(FrameWidth) + "x" + std::to_string(FrameHeight));
    run.report.Measure("instantiationMs", instantiation);
    run.report.Measure("firstFrameMs", first);
    run.report.Measure("steadyFrameMs", steady);

    nlohmann::json switches = nlohmann::json::array();
    std::string worst;
    double worstTime = 0.0;
    std::string found;
    for (const char* name : PassSwitches) {
        const toolsupport::ParameterInfo* parameter = parameters.Find(name);
        if (parameter == nullptr ||
            (parameter->type != FF_TYPE_OPTION && parameter->type != FF_TYPE_BOOLEAN))
            continue;
        found += (found.empty() ? "" : ", ") + parameter->name;
        std::vector<std::pair<std::string, float>> choices;
        if (parameter->type == FF_TYPE_BOOLEAN)
            choices.push_back({"on", 1.0f});
        for (const toolsupport::ParameterOption& option : parameter->options)
            if (option.value != parameter->defaultValue)
                choices.push_back({option.label, option.value});
        for (const auto& [label, value] : choices) {
            const std::string what = parameter->name + " = " + label;
            instance->SetValue(parameter->index, value, "setting " + what);
            const double firstUse = timer.Frame(what);
            std::vector<double> later;
            const auto since = std::chrono::steady_clock::now();
            while (later.size() < 5 || std::chrono::steady_clock::now() - since < SettleSpan)
                later.push_back(timer.Frame(what));
            const double slowestLater = *std::max_element(later.begin(), later.end());
            const double settled =
                toolsupport::Summarise(std::vector<double>(later.end() - 5, later.end()))->median;
            run.report.Detail(what + ": first frame " + Timing(firstUse, steady) +
                              ", slowest of the next " + std::to_string(later.size()) + " " +
                              Timing(slowestLater, steady) + ", then " + Timing(settled, steady));
            switches.push_back({{"setting", what},
                                {"firstFrameMs", firstUse},
                                {"slowestLaterMs", slowestLater},
                                {"steadyMs", settled}});
            for (const double frame : {firstUse, slowestLater}) {
                if (frame > worstTime) {
                    worstTime = frame;
                    worst = what;
                }
            }
            instance->SetValue(parameter->index, parameter->defaultValue,
                               "restoring " + parameter->name);
            timer.Steady("the defaults", 3);
        }
    }
    instance->Deinstantiate();
    run.report.Measure("switches", switches);
    std::string summary = "first frame " + Timing(first, steady) + " of a steady frame";
    if (found.empty())
        summary += "; no Material, Render Scale or Motion Mode parameter to switch";
    else if (!worst.empty())
        summary += "; slowest first use: " + worst + " " + Timing(worstTime, steady);
    run.report.Summary(summary);
}

} // namespace ffglcheck
