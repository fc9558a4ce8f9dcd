// Every parameter at the values a host sends on purpose (its ends, its default, values between)
// and by accident (NaN, infinities, huge numbers, denormals, values past its range). The plugin
// keeps what it was given and, whatever it was given, renders a valid picture.
#include "Checks.h"
#include "NumberText.h"
#include "TestHost.h"

#include <cmath>
#include <limits>

namespace ffglcheck {
namespace {

constexpr uint32_t FrameWidth = 40;
constexpr uint32_t FrameHeight = 24;

// One value to send and how strictly to judge the answer. Where valid is false the plugin may
// take, clamp or refuse the value, but the frame rendered afterwards must still be valid.
struct TrialValue {
    float value;
    // Within what the parameter takes: the plugin must accept it and give it back.
    bool valid;
};

std::string Shown(float value) {
    if (std::isnan(value))
        return "NaN";
    return toolsupport::FormatNumber(value);
}

// Builds the list in two parts: first the values that suit the parameter's type, then nine wild
// ones that each type gets alike. A range parameter at level 2 gets low, high, the default, 2
// random values and the 9 wild ones: 14 values, so 14 frames in TryValue.
std::vector<TrialValue> TrialValues(CheckRun& run, const toolsupport::ParameterInfo& parameter) {
    std::vector<TrialValue> values;
    const auto add = [&values](float value, bool valid) {
        values.push_back({value, valid});
    };
    const float low = parameter.low;
    const float high = parameter.high;
    switch (parameter.type) {
    case FF_TYPE_BOOLEAN:
        add(0.0f, true);
        add(1.0f, true);
        break;
    case FF_TYPE_EVENT:
        // An event's value is the host's trigger; what it reads back is the plugin's business.
        add(1.0f, false);
        add(0.0f, false);
        break;
    case FF_TYPE_OPTION:
        // Options are sent by their own values, not by their position in the list. The two sent
        // after them are not held to be valid: with three options these are 3 and -1.
        for (const toolsupport::ParameterOption& option : parameter.options)
            add(option.value, true);
        add(static_cast<float>(parameter.options.size()), false);
        add(-1.0f, false);
        break;
    default: {
        const bool whole = parameter.type == FF_TYPE_INTEGER;
        add(low, true);
        add(high, true);
        add(parameter.defaultValue, true);
        // The level sets how many random values between the ends are tried. A whole-number
        // parameter gets them rounded, so a pick of 3.7 is sent as 4 and can be required to read
        // back.
        for (int i = 0; i < run.level; ++i) {
            const float value = run.PickFloat(low, high);
            add(whole ? std::round(value) : value, true);
        }
        // A fraction sent to a whole-number parameter, such as 0.5 where low is 0. The plugin may
        // round or refuse it, so no particular reading is asked for.
        if (whole)
            add(low + 0.5f, false);
        break;
    }
    }
    // At least 1, so that low - span and high + span leave the range even if both ends are equal.
    // A range of 0 to 1 gives -1 and 2; a range of 5 to 5 gives 4 and 6.
    const float span = std::max(high - low, 1.0f);
    const float infinity = std::numeric_limits<float>::infinity();
    // 1e-40 is below the smallest normal float, about 1.2e-38, and so is a denormal. It lies
    // inside a range of 0 to 1 and is still marked not valid, which leaves a plugin free to turn
    // it into zero.
    for (const float wild : {std::numeric_limits<float>::quiet_NaN(), infinity, -infinity, 1e30f,
                             -1e30f, 1e-40f, -1e-40f, low - span, high + span})
        add(wild, false);
    return values;
}

// Allows an error of 1e-5 of the range's width, with the width taken as at least 1: 0.00001 for a
// range of 0 to 1, 0.01 for 0 to 1000. If the plugin reads back NaN the comparison is false, so
// that counts as a mismatch.
bool ReadsBack(const toolsupport::ParameterInfo& parameter, float sent, float read) {
    const float span = std::max(std::fabs(parameter.high - parameter.low), 1.0f);
    return std::fabs(read - sent) <= 1e-5f * span;
}

// Sets one value, renders one frame with it and puts the default back. A failure is reported
// without returning, so the frame is rendered even after a refused value and one trial can report
// several problems.
void TryValue(CheckRun& run, TestHost& host, Instance& instance,
              const toolsupport::ParameterInfo& parameter, TrialValue trial,
              const headless::InputTexture& input, const headless::HostFramebuffer& target) {
    const std::string label = parameter.name + " = " + Shown(trial.value);
    const FFResult answer = instance.SetValue(parameter.index, trial.value, "setting " + label);
    if (answer != FF_SUCCESS && answer != FF_FAIL)
        run.report.Fail(label + ": FF_SET_PARAMETER answered " + std::to_string(answer));
    // Read back even after a refusal, so a plugin that refuses a valid value is also reported for
    // the different value it still holds.
    if (trial.valid) {
        if (answer != FF_SUCCESS)
            run.report.Fail(label + ": refused a value within the parameter's range");
        const float read = instance.Value(parameter.index);
        if (!ReadsBack(parameter, trial.value, read))
            run.report.Fail(label + ": reads back as " + Shown(read));
    }
    // The picture is audited only if the frame succeeded; after a failed one the target may still
    // hold an earlier picture, which would be judged under the wrong label.
    if (instance.Frame(&input, target, "a frame with " + label) != FF_SUCCESS)
        run.report.Fail(label + ": the frame failed");
    else
        host.AuditFrame(target, label);
    // The instance is shared by all trials, so without this the next parameter would be tried with
    // this one still at a wild value and its label would no longer describe the frame.
    instance.SetValue(parameter.index, parameter.defaultValue, "restoring " + parameter.name);
}

// The counterpart of TryValue for text parameters: each text is set, read back and followed by a
// frame. The default returns only after the last text, since each text replaces the one before.
void TryTexts(CheckRun& run, TestHost& host, Instance& instance,
              const toolsupport::ParameterInfo& parameter, const headless::InputTexture& input,
              const headless::HostFramebuffer& target) {
    // Has to outlive the loop, because the list below holds only a pointer into it.
    const std::string longText(4096, 'x');
    for (const char* text : {"", "a text", "\xC3\xA9t\xC3\xA9 \xE2\x9C\x93", longText.c_str(),
                             static_cast<const char*>(nullptr)}) {
        // Texts are cut to 12 bytes for the label, so the 4096-character one does not flood the
        // report. The UTF-8 text is 9 bytes long and is not split inside a character.
        const std::string label =
            parameter.name + " = " +
            (text == nullptr ? "a null text" : "\"" + std::string(text).substr(0, 12) + "\"");
        const FFResult answer = instance.SetText(parameter.index, text, "setting " + label);
        if (text != nullptr && answer != FF_SUCCESS)
            run.report.Fail(label + ": refused");
        // The plugin is asked for its text even after a null one, so that a crash there would
        // show, but that answer is not judged.
        const FFAnswer read = instance.Call(FF_GET_PARAMETER, parameter.index);
        if (text != nullptr && answer == FF_SUCCESS) {
            // The answer carries the text's address. FF_FAIL and null are ruled out first, and the
            // order matters: std::string would read from whatever address it is given.
            const auto* back = headless::PointerFromAnswer<const char>(read);
            if (read == FF_FAIL || back == nullptr || std::string(back) != text)
                run.report.Fail(label + ": does not read back");
        }
        if (instance.Frame(&input, target, "a frame with " + label) != FF_SUCCESS)
            run.report.Fail(label + ": the frame failed");
        else
            host.AuditFrame(target, label);
    }
    instance.SetText(parameter.index, parameter.defaultText.c_str());
}

} // namespace

// Runs all trials on a single instance, one parameter at a time with the others meant to be at
// their defaults, and then four frames with the non-text parameters wild together. Because the
// instance is kept, damage done by one value can also show in a later frame.
void CheckParameterValues(CheckRun& run) {
    TestHost host(run.pluginPath, run.report);
    const toolsupport::ParameterCatalogue& parameters = host.Parameters();
    if (parameters.Size() == 0)
        throw CheckNotApplicable("the plugin has no parameters");
    const headless::InputTexture& input = host.PatternInput(FrameWidth, FrameHeight);
    const headless::HostFramebuffer& target = host.Target(FrameWidth, FrameHeight);
    std::unique_ptr<Instance> instance = host.RequireInstance(FrameWidth, FrameHeight);
    uint64_t tried = 0;
    for (const toolsupport::ParameterInfo& parameter : parameters.Parameters()) {
        if (IsTextParamType(parameter.type)) {
            TryTexts(run, host, *instance, parameter, input, target);
            // The number of texts in TryTexts; the two have to change together or the reported
            // count is wrong.
            tried += 5;
            continue;
        }
        for (const TrialValue& trial : TrialValues(run, parameter)) {
            TryValue(run, host, *instance, parameter, trial, input, target);
            ++tried;
        }
    }
    // Every parameter wild at once, as after a host's corrupt preset.
    const float wild[] = {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(), -1e30f, 1e30f};
    // Answers to these calls are not judged, only the frame is. Nothing is reset between passes,
    // so a parameter that refuses a value enters the frame with what it held before. A pass adds 1
    // to the count however many parameters it sets.
    for (const float value : wild) {
        for (const toolsupport::ParameterInfo& parameter : parameters.Parameters())
            if (!IsTextParamType(parameter.type))
                instance->SetValue(parameter.index, value, "setting every parameter at once");
        const std::string label = "every parameter at " + Shown(value);
        if (instance->Frame(&input, target, "a frame with " + label) != FF_SUCCESS)
            run.report.Fail(label + ": the frame failed");
        else
            host.AuditFrame(target, label);
        ++tried;
    }
    instance->Deinstantiate();
    run.report.Summary(std::to_string(parameters.Size()) + " parameters, " + std::to_string(tried) +
                       " values, a frame after each");
    run.report.Measure("values", tried);
}

} // namespace ffglcheck
