// Calls a confused or hostile host might make: unknown codes with garbage inputs, and known codes
// with random numbers and structures full of random fields. None may crash the plugin, write
// outside what it was given or change the host's state; unknown codes must fail.
#include "AnswerJudgement.h"
#include "CallEncoding.h"
#include "Checks.h"
#include "HostInputs.h"
#include "TestHost.h"

#include <cstring>
#include <vector>

namespace ffglcheck {
namespace {

constexpr uint32_t FrameWidth = 32;
constexpr uint32_t FrameHeight = 18;

// Codes FFGL 2 does not use below its highest known code.
const uint32_t GapCodes[] = {1, 3, 11, 12, 14, 24, 25, 26, 27, 28, 29, 30};

float RandomBits(CheckRun& run) {
    const uint32_t bits = static_cast<uint32_t>(run.random());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t UnknownCode(CheckRun& run) {
    switch (run.Pick(0, 3)) {
    case 0:
        return GapCodes[run.Pick(0, std::size(GapCodes) - 1)];
    case 1:
        return run.Pick(52, 1000);
    case 2:
        return run.Pick(0x80000000u, 0xFFFFFFFFu);
    default:
        return static_cast<uint32_t>(run.random()) | 0x40u;
    }
}

// An index a host might send by mistake: a real one, one just past the end or a wild one.
uint32_t RandomIndex(CheckRun& run, uint32_t count) {
    switch (run.Pick(0, 2)) {
    case 0:
        return count > 0 ? run.Pick(0, count - 1) : 0;
    case 1:
        return count + run.Pick(0, 2);
    default:
        return static_cast<uint32_t>(run.random());
    }
}

} // namespace

void CheckRandomCalls(CheckRun& run) {
    TestHost host(run.pluginPath, run.report);
    const toolsupport::ParameterCatalogue& parameters = host.Parameters();
    const auto count = static_cast<uint32_t>(parameters.Size());
    headless::InputTexture& input = host.PatternInput(FrameWidth, FrameHeight);
    headless::HostFramebuffer& target = host.Target(FrameWidth, FrameHeight);
    std::unique_ptr<Instance> instance = host.RequireInstance(FrameWidth, FrameHeight);
    HostInputs inputs(0, false, input, target);

    // Known codes whose random inputs are still inputs a host could send; frames, instantiation,
    // resizing and the end of the instance have checks of their own.
    std::vector<const FunctionCode*> knownCodes;
    for (uint32_t code = 0; code <= FF_GET_PARAMETER_DISPLAY_NAME; ++code) {
        const FunctionCode* known = FindFunctionCode(code);
        if (known != nullptr && code != FF_PROCESS_OPENGL && code != FF_INSTANTIATE_GL &&
            code != FF_DEINSTANTIATE_GL && code != FF_RESIZE)
            knownCodes.push_back(known);
    }

    const uint32_t calls = run.Scaled(300);
    for (uint32_t call = 0; call < calls; ++call) {
        const bool withInstance = run.Pick(0, 1) == 1;
        if (run.Pick(0, 1) == 0) {
            // Whatever the input, an unknown code must not read it: garbage addresses included.
            const uint32_t code = UnknownCode(run);
            const uint64_t garbage = run.random();
            const FFAnswer answer = withInstance ? instance->Call(code, garbage, "an unknown code")
                                                 : host.Global(code, garbage, "an unknown code");
            if (answer != FF_FAIL)
                run.report.Fail("unknown code " + std::to_string(code) + " answered " +
                                std::to_string(answer) + " instead of FF_FAIL");
            continue;
        }
        const FunctionCode& code = *knownCodes[run.Pick(0, knownCodes.size() - 1)];
        const uint32_t index = RandomIndex(run, count);
        const bool text = index < count && IsTextParamType(parameters.Parameters()[index].type);
        uint64_t value = 0;
        if (code.input == InputKind::Number) {
            // Only the low 32 bits are the number; a host may leave the high half dirty.
            value = code.code == FF_GET_PLUGIN_CAPS || code.code == FF_ENABLE_PLUGIN_CAP
                        ? run.Pick(0, 40)
                        : (run.random() & 0xFFFFFFFF00000000ull) | index;
        } else {
            inputs.parameter = index;
            if (code.input == InputKind::TextRequest)
                inputs.textBufferSize = run.Pick(0, 16);
            value = inputs.For(code);
            // Random fields where the structure has numbers; addresses stay valid.
            auto* raw = headless::PointerFromAnswer<uint8_t>(value);
            switch (code.input) {
            case InputKind::ParameterValue:
                if (text)
                    reinterpret_cast<ParamValueStruct*>(raw)->value.text = "random";
                else
                    reinterpret_cast<ParamValueStruct*>(raw)->value.floatValue = RandomBits(run);
                break;
            case InputKind::HostTime: {
                const uint64_t bits = run.random();
                std::memcpy(raw, &bits, sizeof bits);
                break;
            }
            case InputKind::BeatInfo:
                *reinterpret_cast<BeatInfoStruct*>(raw) = {RandomBits(run), RandomBits(run)};
                break;
            case InputKind::ElementAddress:
                reinterpret_cast<ElementAddressStruct*>(raw)->elementIndex = RandomIndex(run, 4);
                break;
            case InputKind::ElementValue:
                reinterpret_cast<ElementValueStruct*>(raw)->elementIndex = RandomIndex(run, 4);
                reinterpret_cast<ElementValueStruct*>(raw)->value = RandomBits(run);
                break;
            case InputKind::EventList:
                reinterpret_cast<EventListStruct*>(raw)->count = run.Pick(0, 4);
                break;
            default:
                break;
            }
        }
        const std::string label = DescribeCode(code.code) + " with random input";
        const bool useInstance = code.needsInstance || withInstance;
        const FFAnswer answer = useInstance ? instance->Call(code.code, value, label)
                                            : host.Global(code.code, value, label);
        const std::string problem = JudgeAnswer(code, answer, false, text);
        if (!problem.empty())
            run.report.Fail(label + ": " + problem);
        if (code.input != InputKind::Number && !inputs.GuardsIntact())
            run.report.Fail(label + ": the plugin wrote outside the structure it was given");
    }

    // Back to the defaults and a sane clock, the instance must still render a valid frame.
    const BeatInfoStruct beat{120.0f, 0.0f};
    instance->Call(FF_SET_BEATINFO, &beat);
    instance->SetTime(1.0);
    for (const toolsupport::ParameterInfo& parameter : parameters.Parameters()) {
        if (IsTextParamType(parameter.type))
            instance->SetText(parameter.index, parameter.defaultText.c_str());
        else
            instance->SetValue(parameter.index, parameter.defaultValue);
    }
    if (instance->Frame(&input, target) != FF_SUCCESS)
        run.report.Fail("after the random calls, with the defaults back, a frame failed");
    else
        host.AuditFrame(target, "the frame after the random calls");
    instance->Deinstantiate();
    run.report.Summary(std::to_string(calls) + " calls with unknown codes and random inputs");
    run.report.Measure("calls", calls);
}

} // namespace ffglcheck
