/*
 * Carries a check's calls into an effect plugin and turns side effects on the host into failures
 * of that check. Construction loads and initialises the plugin, judges its info block, turns away
 * anything but effects and only then makes a GL context. Instance calls pass through a session
 * that collects GL state changes, while calls without an instance are bracketed here by two state
 * snapshots. Both paths announce the call first and afterwards drain the context's GL errors under
 * the same name. Instances keep a reference to their host and report through it, so they must be
 * gone before it is.
 */
#include "TestHost.h"

#include "AnswerJudgement.h"
#include "CallEncoding.h"
#include "FunctionCodes.h"
#include "GLStateSnapshot.h"
#include "OutputAudit.h"
#include "PluginInfo.h"
#include "PluginParameterQuery.h"
#include "TestPattern.h"

namespace ffglcheck {
namespace {

// The loading announcement made here is withdrawn only by the TestHost constructor, once
// FF_INITIALISE_V2 and FF_GET_INFO have succeeded; a throw before that leaves it standing.
headless::PluginHost LoadPlugin(const std::string& pluginPath) {
    AnnounceLoading(true);
    try {
        return headless::PluginHost(pluginPath);
    } catch (const std::runtime_error& error) {
        throw PluginUnusable(std::string("the plugin does not load: ") + error.what());
    }
}

// The session names a change "code N: difference"; the report names the call.
std::string WithoutCodePrefix(const std::string& change) {
    // Only the first ": " is cut: "code 8: blend: on" becomes "blend: on", and a text without one
    // passes unchanged.
    const size_t colon = change.find(": ");
    return colon == std::string::npos ? change : change.substr(colon + 2);
}

} // namespace

std::string CallName(uint32_t code, const std::string& what) {
    if (!what.empty())
        return what;
    if (const FunctionCode* known = FindFunctionCode(code))
        return known->name;
    return "code " + std::to_string(code);
}

Instance::Instance(TestHost& host, headless::PluginSession session, headless::GLContext& context,
                   FFGLViewportStruct viewport)
    : host(host), session(std::move(session)), context(&context), viewport(viewport) {}

// Another context may be current by now, hence MakeCurrent before the plugin releases its GL
// objects. An exception leaving a destructor would end the process, so it becomes a failure in the
// report instead.
Instance::~Instance() {
    if (!Alive())
        return;
    try {
        context->MakeCurrent();
        Deinstantiate();
    } catch (const std::exception& error) {
        host.Report().Fail(std::string("cannot deinstantiate: ") + error.what());
    }
}

FFAnswer Instance::Call(uint32_t code, uint64_t input, const std::string& what) {
    const std::string name = CallName(code, what);
    // Counted before the announcement, so the first frame is announced as 1 even if the plugin
    // never returns from it.
    if (code == FF_PROCESS_OPENGL)
        ++frames;
    AnnounceCall(session.Instance(), frames, name);
    const FFAnswer answer = session.Call(code, input);
    // Taken after every call; changes left in the session would be blamed on the next one.
    for (const std::string& change : session.TakeStateChanges())
        host.Report().Fail("host GL state changed by " + name + ": " + WithoutCodePrefix(change));
    host.CollectGLErrors(*context, name);
    return answer;
}

FFResult Instance::SetValue(uint32_t index, float value, const std::string& what) {
    ParamValueStruct request{};
    request.index = index;
    request.value.floatValue = value;
    return static_cast<FFResult>(Call(FF_SET_PARAMETER, &request, what));
}

// The text is passed on by address, not copied here, so it must stay valid for the whole call.
FFResult Instance::SetText(uint32_t index, const char* text, const std::string& what) {
    ParamValueStruct request{};
    request.index = index;
    request.value.text = text;
    return static_cast<FFResult>(Call(FF_SET_PARAMETER, &request, what));
}

float Instance::Value(uint32_t index) {
    return headless::FloatFromAnswer(Call(FF_GET_PARAMETER, index));
}

FFResult Instance::SetTime(double seconds) {
    return static_cast<FFResult>(Call(FF_SET_TIME, &seconds));
}

FFResult Instance::Resize(uint32_t width, uint32_t height) {
    const FFGLViewportStruct resized{0, 0, width, height};
    const auto answer = static_cast<FFResult>(Call(FF_RESIZE, &resized));
    // Stored whatever the answer, so Viewport() gives the size last asked for, not necessarily one
    // the plugin accepted.
    viewport = resized;
    return answer;
}

FFResult Instance::Frame(const headless::InputTexture* input,
                         const headless::HostFramebuffer& target, const std::string& what) {
    // The request, the pointer array and the description live on this stack frame, so their
    // addresses hold only during the call. Without input, the zeroed request already says no
    // textures and a null array.
    FFGLTextureStruct description{};
    FFGLTextureStruct* inputs[1] = {&description};
    ProcessOpenGLStruct request{};
    if (input != nullptr) {
        description = input->Description();
        request.numInputTextures = 1;
        request.inputTextures = inputs;
    }
    request.hostFBO = target.Name();
    // The bind and the unbind stay outside Call, so the host's own framebuffer changes are not
    // part of the watched call.
    target.Bind();
    const auto answer = static_cast<FFResult>(Call(FF_PROCESS_OPENGL, &request, what));
    // The host takes its framebuffer back.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return answer;
}

FFResult Instance::Deinstantiate() {
    return static_cast<FFResult>(Call(FF_DEINSTANTIATE_GL, 0));
}

// These first calls go straight to the library: Global captures GL state and reads the context's
// messages, and there is no context until CreateContext. If this constructor throws, ~TestHost
// does not run; only the members already built are destroyed.
TestHost::TestHost(const std::string& pluginPath, CheckReport& report)
    : report(report), host(LoadPlugin(pluginPath)) {
    headless::PluginLibrary& library = host.Library();
    library.Watch(&lastCall);
    if (library.Call(FF_INITIALISE_V2) != FF_SUCCESS)
        throw PluginUnusable("FF_INITIALISE_V2 failed");
    // Read only once it is known to be readable: a wild address must not crash the validator.
    const FFAnswer infoAnswer = library.Call(FF_GET_INFO);
    const std::string infoProblem = JudgeAnswer(*FindFunctionCode(FF_GET_INFO), infoAnswer, false);
    if (!infoProblem.empty())
        throw PluginUnusable("FF_GET_INFO " + infoProblem);
    const std::optional<FFGLInfoBlock> info = library.Info();
    if (!info)
        throw PluginUnusable("FF_GET_INFO failed");
    AnnounceLoading(false);
    if (info->pluginType != FF_EFFECT)
        throw CheckNotApplicable("a " + toolsupport::PluginTypeName(info->pluginType) +
                                 " plugin; ffglcheck checks effects");
    try {
        host.CreateContext();
    } catch (const std::runtime_error& error) {
        throw CheckAborted(std::string("no GL context: ") + error.what());
    }
}

TestHost::~TestHost() {
    // Closed explicitly while the report can still take the errors; the members' own destructors,
    // which run after this body, have no way to report.
    for (const std::string& error : host.Close())
        report.Fail("GL error during releasing the host's objects: " + error);
}

// The snapshots read the current context but the errors come from the primary one, so the primary
// context should be current here.
FFAnswer TestHost::Global(uint32_t code, uint64_t input, const std::string& what) {
    const headless::GLStateSnapshot before = headless::GLStateSnapshot::Capture();
    const std::string name = CallName(code, what);
    AnnounceCall(nullptr, 0, name);
    const FFAnswer answer = host.Library().Call(code, input);
    // These differences come directly from the snapshots without the session's code prefix, so
    // there is nothing to strip.
    for (const std::string& change :
         headless::DescribeDifferences(before, headless::GLStateSnapshot::Capture()))
        report.Fail("host GL state changed by " + name + ": " + change);
    CollectGLErrors(host.Context(), name);
    return answer;
}

// Does not make the context current; a caller passing its own must have done so. The session is
// optional because it is built inside the try but moved into the instance after it.
std::unique_ptr<Instance> TestHost::Instantiate(const FFGLViewportStruct& viewport,
                                                headless::GLContext* in) {
    headless::GLContext& glContext = in != nullptr ? *in : host.Context();
    std::optional<headless::PluginSession> session;
    try {
        AnnounceCall(nullptr, 0,
                     "FF_INSTANTIATE_GL at " + std::to_string(viewport.width) + "x" +
                         std::to_string(viewport.height));
        session.emplace(headless::PluginSession::Instantiate(host.Library(), viewport));
    } catch (const std::runtime_error& error) {
        report.Fail(std::string(error.what()) + " (viewport " + std::to_string(viewport.width) +
                    "x" + std::to_string(viewport.height) + ")");
        CollectGLErrors(glContext, "FF_INSTANTIATE_GL");
        return nullptr;
    }
    auto instance = std::make_unique<Instance>(*this, std::move(*session), glContext, viewport);
    // Emptied at once, or the instance's first Call would report these changes as its own.
    for (const std::string& change : instance->Session().TakeStateChanges())
        report.Fail("host GL state changed by FF_INSTANTIATE_GL: " + WithoutCodePrefix(change));
    CollectGLErrors(glContext, "FF_INSTANTIATE_GL");
    return instance;
}

// The returned Instance deinstantiates the plugin's instance when destroyed, so the caller must
// not end it separately.
std::unique_ptr<Instance> TestHost::Adopt(void* instance, const FFGLViewportStruct& viewport,
                                          headless::GLContext* in) {
    return std::make_unique<Instance>(*this,
                                      headless::PluginSession::Adopt(host.Library(), instance),
                                      in != nullptr ? *in : host.Context(), viewport);
}

std::unique_ptr<Instance> TestHost::RequireInstance(const FFGLViewportStruct& viewport,
                                                    headless::GLContext* in) {
    std::unique_ptr<Instance> instance = Instantiate(viewport, in);
    // Instantiate has already reported the refusal; the exception only stops the check.
    if (instance == nullptr)
        throw CheckAborted("FF_INSTANTIATE_GL failed; nothing more to check");
    return instance;
}

const toolsupport::ParameterCatalogue& TestHost::Parameters() {
    // The first use instantiates the plugin and so can throw CheckAborted. If reading fails, the
    // reader's destructor ends the instance and the catalogue stays empty, so a later call tries
    // again.
    if (!parameters) {
        std::unique_ptr<Instance> reader = RequireInstance(16, 16);
        parameters.emplace(toolsupport::ReadParameterCatalogue(host.Library(), reader->Session()));
        reader->Deinstantiate();
    }
    return *parameters;
}

headless::HostFramebuffer& TestHost::Target(uint32_t width, uint32_t height, GLint internalFormat) {
    return host.AddTarget(width, height, internalFormat);
}

headless::InputTexture& TestHost::Input(const headless::Image& picture) {
    return host.AddInput(picture);
}

headless::InputTexture& TestHost::Input(const headless::Image& picture, uint32_t hardwareWidth,
                                        uint32_t hardwareHeight, headless::Rgba8 margin) {
    return host.AddInput(picture, hardwareWidth, hardwareHeight, margin);
}

headless::InputTexture& TestHost::PatternInput(uint32_t width, uint32_t height) {
    return Input(toolsupport::MakeTestPattern(width, height));
}

bool TestHost::AuditFrame(const headless::HostFramebuffer& target, const std::string& what) {
    // The width lets the audit turn a position in the flat list into a pixel: a 32x18 target gives
    // 2304 floats, or 576 pixels in rows of 32.
    const OutputAudit audit = AuditOutput(target.ReadViewportFloats(), target.Viewport().width);
    if (audit.Valid())
        return true;
    report.Fail(what + ": " + audit.Describe());
    return false;
}

// Taking the errors empties the context's list, so each is reported once. An error raised by the
// check's own GL work between two calls appears under the next call's name.
void TestHost::CollectGLErrors(headless::GLContext& glContext, const std::string& what) {
    for (const std::string& error : glContext.DebugMessages().TakeErrors())
        report.Fail("GL error during " + what + ": " + error);
}

} // namespace ffglcheck
