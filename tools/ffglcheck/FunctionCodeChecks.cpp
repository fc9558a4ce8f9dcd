// Every function code as a host might send it, right and wrong: the plugin must answer each as
// its kind of answer allows, fail what it cannot do, and never read an input it was not given.
#include "AnswerJudgement.h"
#include "CallEncoding.h"
#include "Checks.h"
#include "HostInputs.h"
#include "TestHost.h"

#include <cstring>

namespace ffglcheck {
namespace {

constexpr uint32_t HighestSweptCode = 60;
constexpr uint32_t FrameWidth = 32;
constexpr uint32_t FrameHeight = 18;

// The codes FFGL 2 does not know, 0..60: unknown codes read nothing and fail.
const FunctionCode UnknownCode{0, "unknown", InputKind::None, AnswerKind::Result, false};

struct SweepTarget {
    TestHost& host;
    Instance* instance; // null: the global path
    HostInputs& inputs;
    uint32_t parameterCount;
    bool firstIsText;
};

// One call of the sweep: code with a null (or zero) input or a valid one.
void SweepCall(SweepTarget& sweep, uint32_t code, bool validInput, uint64_t& calls) {
    CheckReport& report = sweep.host.Report();
    const FunctionCode* known = FindFunctionCode(code);
    const FunctionCode& kind = known != nullptr ? *known : UnknownCode;
    const uint64_t input = validInput ? sweep.inputs.For(kind) : 0;
    const std::string label = DescribeCode(code) + (sweep.instance ? " with" : " without") +
                              " an instance, " + (validInput ? "valid" : "null") + " input";
    const FFAnswer answer = sweep.instance != nullptr ? sweep.instance->Call(code, input, label)
                                                      : sweep.host.Global(code, input, label);
    ++calls;

    std::string problem;
    if (known == nullptr)
        problem = answer == FF_FAIL ? ""
                                    : "an unknown code answered " + std::to_string(answer) +
                                          " instead of FF_FAIL";
    else if (kind.needsInstance && sweep.instance == nullptr)
        problem = JudgeAnswer(kind, answer, true, sweep.firstIsText);
    else if (!validInput && TakesStructure(kind.input))
        problem = JudgeAnswer(kind, answer, true, sweep.firstIsText);
    else
        problem = JudgeAnswer(kind, answer, false, sweep.firstIsText);
    if (!problem.empty())
        report.Fail(label + ": " + problem);
    if (validInput && !sweep.inputs.GuardsIntact())
        report.Fail(label + ": the plugin wrote outside the structure it was given");

    if (known == nullptr || !validInput)
        return;
    // What a valid call must achieve, beyond a well-formed answer.
    if (code == FF_GET_NUM_PARAMETERS && answer != sweep.parameterCount)
        report.Fail(label + ": the parameter count changed from " +
                    std::to_string(sweep.parameterCount) + " to " + std::to_string(answer));
    if ((code == FF_INITIALISE_V2 || code == FF_DEINITIALISE) && answer != FF_SUCCESS)
        report.Fail(label + ": failed");
    if (code == FF_INSTANTIATE_GL) {
        if (answer == FF_FAIL || answer == 0) {
            report.Fail(label + ": refused a valid viewport");
        } else {
            // The new instance goes again at once.
            sweep.host.Adopt(headless::PointerFromAnswer<void>(answer), FFGLViewportStruct{})
                ->Deinstantiate();
        }
    }
    if (code == FF_PROCESS_OPENGL && sweep.instance != nullptr && answer != FF_SUCCESS)
        report.Fail(label + ": a valid frame failed");
}

} // namespace

void CheckFunctionCodes(CheckRun& run) {
    TestHost host(run.pluginPath, run.report);
    const FFAnswer count = host.Global(FF_GET_NUM_PARAMETERS);
    if (count == FF_FAIL)
        throw CheckAborted("FF_GET_NUM_PARAMETERS failed");
    const bool firstIsText =
        count > 0 && IsTextParamType(static_cast<uint32_t>(host.Global(FF_GET_PARAMETER_TYPE, 0)));
    headless::InputTexture& input = host.PatternInput(FrameWidth, FrameHeight);
    headless::HostFramebuffer& target = host.Target(FrameWidth, FrameHeight);
    HostInputs inputs(0, firstIsText, input, target);
    uint64_t calls = 0;

    SweepTarget global{host, nullptr, inputs, static_cast<uint32_t>(count), firstIsText};
    for (uint32_t code = 0; code <= HighestSweptCode; ++code)
        for (const bool valid : {false, true})
            SweepCall(global, code, valid, calls);

    std::unique_ptr<Instance> instance = host.RequireInstance(FrameWidth, FrameHeight);
    SweepTarget withInstance{host, instance.get(), inputs, static_cast<uint32_t>(count),
                             firstIsText};
    for (uint32_t code = 0; code <= HighestSweptCode; ++code) {
        if (code == FF_DEINSTANTIATE_GL)
            continue;
        for (const bool valid : {false, true}) {
            // A host binds its framebuffer before it asks for a frame.
            if (code == FF_PROCESS_OPENGL && valid)
                target.Bind();
            SweepCall(withInstance, code, valid, calls);
        }
    }
    // The instance still works after all that.
    if (instance->Frame(&input, target, "a frame after the sweep") != FF_SUCCESS)
        run.report.Fail("a frame after the sweep failed");
    else
        host.AuditFrame(target, "the frame after the sweep");
    SweepCall(withInstance, FF_DEINSTANTIATE_GL, true, calls);
    run.report.Summary("codes 0.." + std::to_string(HighestSweptCode) +
                       " without and with an instance, null and valid inputs: " +
                       std::to_string(calls) + " calls");
    run.report.Measure("calls", calls);
}

} // namespace ffglcheck
