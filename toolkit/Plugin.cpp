/*
 * Runs a fragment shader as a host plugin. Parameters, snippets and shader text are collected
 * first, because InitialiseGL assembles and builds the program from them. Each ProcessOpenGL call
 * then advances the clock and spectra, uploads the uniforms, calls the subclass hooks and clears
 * the triggers. AddParam fills the host entries and params together, and the host's index is used
 * directly as a position in params, so both must keep the same order.
 */
#include "Plugin.h"

#include "DisplayText.h"
#include "HsvToRgb.h"
#include "ParamEvent.h"
#include "ParamRange.h"
#include "ParamUniformLayout.h"
#include "ScopedBindings.h"
#include "ToolkitGlsl.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace ffglqs {

namespace {

int64_t WallClockNanoseconds() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
}

// FX_HOST_CLOCK=1, read once when the library is loaded, makes time and deltaTime follow the host
// time of FF_SET_TIME instead of the wall clock, so that an offline render gives the same
// pictures every run. A live host leaves it unset.
const bool followsHostClock = [] {
    // An unset variable gives null, which must be ruled out before the comparison; only the exact
    // text 1 switches the host clock on.
    const char* value = std::getenv("FX_HOST_CLOCK");
    return value != nullptr && std::string_view(value) == "1";
}();

// The first parameter with the name decides: if it is not a Derived the result is null, even when
// a later one of the same name would fit.
template <typename Derived>
std::shared_ptr<Derived> FindAs(const ParamList& params, std::string_view name) {
    for (const std::shared_ptr<Param>& param : params) {
        if (param->Name() == name)
            return std::dynamic_pointer_cast<Derived>(param);
    }
    return nullptr;
}

} // namespace

// The start time is taken here, so wall-clock time counts from construction and not from the first
// frame.
Plugin::Plugin(bool topLeftOrientationSupported)
    : CFFGLPlugin(topLeftOrientationSupported), startTime(WallClockNanoseconds()),
      fragmentHeader(glsl::fragment_header) {}

Plugin::~Plugin() = default;

FFResult Plugin::InitialiseGL(const FFGLViewportStruct* newViewport) {
    // The source is fixed at this point; a body or vertex source set later has no effect until the
    // next InitialiseGL.
    const std::string fragmentSource = AssembleFragmentSource(*this, fragmentBody);
    // The steps stop at the first failure, and ReleaseGL then undoes whatever was made.
    // OnReleaseGL can therefore run without OnInitialiseGL having run, and an override must cope
    // with that.
    if (!program.Build(vertexSource, fragmentSource) || !screenQuad.Initialise(false) ||
        OnInitialiseGL() == FF_FAIL) {
        ReleaseGL();
        return FF_FAIL;
    }
    // Stored only after success, so OnInitialiseGL still sees the previous viewport.
    viewport = *newViewport;
    return FF_SUCCESS;
}

FFResult Plugin::ReleaseGL() {
    program.Release();
    screenQuad.Release();
    OnReleaseGL();
    return FF_SUCCESS;
}

FFAnswer Plugin::GetParameterDisplay(uint32_t index) {
    // One buffer serves every call, so a returned text lasts only until the next call.
    static DisplayTextBuffer buffer;
    if (index >= params.size() || IsTextParamType(static_cast<uint32_t>(params[index]->TypeCode())))
        return FF_FAIL;
    return AnswerPointer(FormatDisplayValue(params[index]->HostValue(), buffer));
}

FFResult Plugin::SetParameterValue(uint32_t index, float value) {
    if (index >= params.size())
        return FF_FAIL;
    // The parameter may store something other than what was sent: an option turns a number outside
    // its list into 0.
    params[index]->SetHostValue(value);
    return FF_SUCCESS;
}

FFResult Plugin::SetParameterText(uint32_t index, const char* text) {
    if (index >= params.size())
        return FF_FAIL;
    auto* textParam = dynamic_cast<ParamText*>(params[index].get());
    if (textParam == nullptr)
        return FF_FAIL;
    // A string_view must not be built from a null pointer, so null is taken as empty text.
    textParam->SetText(text != nullptr ? text : "");
    return FF_SUCCESS;
}

float Plugin::GetParameterValue(uint32_t index) {
    return index < params.size() ? params[index]->HostValue() : 0.0f;
}

FFAnswer Plugin::GetParameterText(uint32_t index) {
    if (index >= params.size())
        return FF_FAIL;
    const auto* textParam = dynamic_cast<const ParamText*>(params[index].get());
    // The pointer leads into the parameter's own string and holds only until the text is next set.
    return textParam != nullptr ? AnswerPointer(textParam->Text().c_str()) : FF_FAIL;
}

FFResult Plugin::ProcessOpenGL(ProcessOpenGLStruct* request) {
    // The clock goes first because the uniforms below carry its time, deltaTime and frame.
    AdvanceClock();
    // Unbinds the program on every way out, an exception from a subclass included.
    ffglex::ScopedProgramUse programUse(program.ProgramId());
    // Uniforms are set while the program is in use and ahead of OnBeforeRender, so that hook can
    // still replace a value for this frame.
    UploadFrameUniforms(program);
    OnBeforeRender();
    const FFResult result = RenderFrame(*request);
    // Cleared only after drawing: the upload and both hooks have to see a trigger that fired.
    ResetTriggers();
    return result;
}

void Plugin::SetSampleRate(int32_t rate) {
    CFFGLPlugin::SetSampleRate(rate);
    for (auto& [param, levels] : spectrumLevels)
        levels.SetSampleRate(rate);
}

FFResult Plugin::OnInitialiseGL() {
    return FF_SUCCESS;
}

void Plugin::OnBeforeRender() {}

FFResult Plugin::RenderFrame(const ProcessOpenGLStruct&) {
    // Binds the program itself, so the draw does not depend on what OnBeforeRender left in use.
    ffglex::ScopedProgramUse programUse(program.ProgramId());
    screenQuad.Draw();
    return FF_SUCCESS;
}

void Plugin::OnReleaseGL() {}

void Plugin::AddParam(const std::shared_ptr<Param>& param) {
    if (param == nullptr)
        throw std::invalid_argument("AddParam: empty parameter handle");
    // The specialised classes are tested before the plain path, which would declare them without
    // their range, elements or bins.
    if (auto range = std::dynamic_pointer_cast<ParamRange>(param))
        AddRangeParam(range);
    else if (auto option = std::dynamic_pointer_cast<ParamOption>(param))
        AddOptionParam(option);
    else if (auto spectrum = std::dynamic_pointer_cast<ParamFFT>(param))
        AddFFTParam(spectrum);
    else
        AddPlainParam(param);
    // A trigger has gone through the plain path as well; this list holds bare pointers, and the
    // shared pointer in params keeps them valid.
    if (auto* trigger = dynamic_cast<ParamTrigger*>(param.get()))
        triggers.push_back(trigger);
}

// Chooses the host entry by type code, not by class. A plain Param made with a file or text code
// is therefore possible, and is declared with empty text and no extensions.
void Plugin::AddPlainParam(const std::shared_ptr<Param>& param) {
    const uint32_t index = NextIndex();
    const auto type = static_cast<uint32_t>(param->TypeCode());
    if (type == FF_TYPE_FILE) {
        const auto* file = dynamic_cast<const ParamFile*>(param.get());
        DeclareFileEntry(index, param->Name(),
                         file != nullptr ? file->Extensions() : std::vector<std::string>(),
                         file != nullptr ? file->Text() : std::string());
    } else if (type == FF_TYPE_TEXT) {
        const auto* text = dynamic_cast<const ParamText*>(param.get());
        DeclareTextEntry(index, param->Name(), FF_TYPE_TEXT,
                         text != nullptr ? text->Text() : std::string());
    } else {
        DeclareValueEntry(index, param->Name(), type, param->HostValue());
    }
    params.push_back(param);
}

void Plugin::AddRangeParam(const std::shared_ptr<ParamRange>& param) {
    const float value = param->HostValue();
    DeclareValueEntry(NextIndex(), param->Name(), static_cast<uint32_t>(param->TypeCode()), value);
    // The host works in the parameter's own range: its default must not be clamped into 0..1.
    HostParamEntry& entry = hostParams.back();
    // A default of 5 is put back as 5 here, while one such as 0.3 already stands as declared.
    if (value < 0.0f || value > 1.0f)
        entry.defaultValue = value;
    // Must follow the declaration, because entry refers to the last element of hostParams, the one
    // just added.
    entry.range = param->Span();
    params.push_back(param);
}

void Plugin::AddOptionParam(const std::shared_ptr<ParamOption>& param) {
    const uint32_t index = NextIndex();
    const std::vector<OptionElement>& elements = param->Elements();
    DeclareOptionEntry(index, param->Name(), static_cast<uint32_t>(elements.size()),
                       param->HostValue());
    // The host sends an element's number, never the element's own value.
    for (size_t i = 0; i < elements.size(); ++i)
        SetEntryElement(index, static_cast<uint32_t>(i), elements[i].label, static_cast<float>(i));
    params.push_back(param);
}

void Plugin::AddFFTParam(const std::shared_ptr<ParamFFT>& param) {
    // Keyed by the parameter's address, which stays valid because params shares ownership.
    spectrumLevels[param.get()] = SpectrumLevels();
    const uint32_t index = NextIndex();
    // UpdateSpectra finds the host's elements again through this index.
    param->SetHostIndex(static_cast<int32_t>(index));
    DeclareBufferEntry(index, param->Name(), static_cast<uint32_t>(param->Bins().size()),
                       FF_USAGE_FFT);
    params.push_back(param);
}

// Adds four parameters in the unbroken order that UniformSlotAt recognises as one vec4. The shader
// sees only the plain name; the suffixed names are for the host. The defaults make opaque white.
void Plugin::AddColourHsba(const std::string& name) {
    AddParam(Param::Make(name, FF_TYPE_HUE, 0.0f));
    AddParam(Param::Make(name + "_saturation", FF_TYPE_SATURATION, 0.0f));
    AddParam(Param::Make(name + "_brightness", FF_TYPE_BRIGHTNESS, 1.0f));
    AddParam(Param::Make(name + "_alpha", FF_TYPE_ALPHA, 1.0f));
}

// Three parameters in a row become one vec3 under the plain name, starting as mid grey. Changing
// their order or types would split them into separate floats.
void Plugin::AddColourRgb(const std::string& name) {
    AddParam(Param::Make(name, FF_TYPE_RED, 0.5f));
    AddParam(Param::Make(name + "_green", FF_TYPE_GREEN, 0.5f));
    AddParam(Param::Make(name + "_blue", FF_TYPE_BLUE, 0.5f));
}

std::shared_ptr<Param> Plugin::FindParam(std::string_view name) const {
    return FindAs<Param>(params, name);
}

std::shared_ptr<ParamOption> Plugin::FindOptionParam(std::string_view name) const {
    return FindAs<ParamOption>(params, name);
}

std::shared_ptr<ParamText> Plugin::FindTextParam(std::string_view name) const {
    return FindAs<ParamText>(params, name);
}

void Plugin::SetFragmentBody(std::string body) {
    fragmentBody = std::move(body);
}

void Plugin::RequireSnippet(Snippet snippet) {
    // A snippet already in the set is skipped, so repeated requests cost nothing more.
    if (!requiredSnippets.insert(snippet).second)
        return;
    const SnippetSet& dependencies = SnippetDependencies(snippet);
    // Dependencies are inserted directly and not expanded in turn, so the set has to list indirect
    // ones too.
    requiredSnippets.insert(dependencies.begin(), dependencies.end());
}

void Plugin::RequireSnippets(const SnippetSet& snippets) {
    for (Snippet snippet : snippets)
        RequireSnippet(snippet);
}

// Null for a parameter that was never added to this plugin.
SpectrumLevels* Plugin::FindSpectrumLevels(const ParamFFT& param) {
    const auto found = spectrumLevels.find(&param);
    return found != spectrumLevels.end() ? &found->second : nullptr;
}

void Plugin::AppendFragmentHeader(std::string_view declarations) {
    fragmentHeader.append(declarations);
}

void Plugin::SetVertexSource(std::string_view source) {
    vertexSource.assign(source);
}

// Moves the frame counter, the time and the spectra on by one frame; a second call within a frame
// would shrink deltaTime to almost nothing.
void Plugin::AdvanceClock() {
    ++frame;
    // Nanoseconds become milliseconds, then seconds: 2500000000 gives 2500, then 2.5. The start
    // time is subtracted while still an integer, since a float cannot hold nanoseconds since the
    // epoch exactly.
    const float seconds =
        followsHostClock
            ? static_cast<float>(hostTime)
            : static_cast<float>(WallClockNanoseconds() - startTime) / 1000000.0f / 1000.0f;
    // Needs the previous frame's lastTime, so it comes before the update: 2.5 after 2.25 gives
    // 0.25.
    deltaTime = seconds - lastTime;
    lastTime = seconds;
    time = seconds;
    UpdateSpectra();
}

void Plugin::UpdateSpectra() {
    for (auto& [param, levels] : spectrumLevels) {
        const HostParamEntry* entry = FindEntry(static_cast<uint32_t>(param->HostIndex()));
        if (entry == nullptr)
            continue;
        std::vector<float>& bins = param->Bins();
        // The smaller size bounds the copy: with 2048 bins and 512 host elements, the first 512
        // are written and the rest keep their values.
        const size_t count = std::min(bins.size(), entry->elements.size());
        for (size_t i = 0; i < count; ++i)
            bins[i] = entry->elements[i].value;
        levels.Update(bins);
    }
}

// Takes the program as an argument, so the same values can be sent to a program other than the
// plugin's own.
void Plugin::UploadFrameUniforms(ffglex::GpuProgram& target) const {
    UploadBuiltinUniforms(target);
    UploadParamUniforms(target);
}

void Plugin::UploadBuiltinUniforms(ffglex::GpuProgram& target) const {
    target.SetUniform1f("time", time);
    target.SetUniform1f("deltaTime", deltaTime);
    target.SetUniform1i("frame", frame);
    target.SetUniform2f("resolution", static_cast<float>(viewport.width),
                        static_cast<float>(viewport.height));
    target.SetUniform1f("bpm", bpm);
    target.SetUniform1f("phase", barPhase);
}

void Plugin::UploadParamUniforms(ffglex::GpuProgram& target) const {
    // Advances by slots, not by single parameters: an RGB colour at position 2 is sent once and
    // the walk goes on at 5.
    for (size_t i = 0; i < params.size();) {
        const UniformSlot slot = UniformSlotAt(params, i);
        const std::string& name = params[i]->Name();
        const auto valueAt = [this, i](size_t offset) {
            return params[i + offset]->HostValue();
        };
        switch (slot.shape) {
        case UniformShape::RgbColour:
            target.SetUniform3f(name, valueAt(0), valueAt(1), valueAt(2));
            break;
        case UniformShape::HsbaColour: {
            // Hue is a circle: 1 is the same red as 0, which HsvToRgb would not give.
            const float hue = valueAt(0) == 1.0f ? 0.0f : valueAt(0);
            const std::array<float, 3> rgb = ffglex::HsvToRgb(hue, valueAt(1), valueAt(2));
            // The shader receives RGB, already converted from hue, saturation and brightness;
            // alpha passes through unchanged.
            target.SetUniform4f(name, rgb[0], rgb[1], rgb[2], valueAt(3));
            break;
        }
        case UniformShape::Bool:
            // Any value other than 0 counts as true, so an event sent as 0.5 still reaches the
            // shader as 1.
            target.SetUniform1i(name, valueAt(0) != 0.0f ? 1 : 0);
            break;
        case UniformShape::Float:
            target.SetUniform1f(name, valueAt(0));
            break;
        case UniformShape::None:
            break;
        }
        // Each slot covers at least one parameter, buffers included, so the loop ends.
        i += slot.paramCount;
    }
}

// Touches triggers only; a plain event keeps its value until the host sends another.
void Plugin::ResetTriggers() {
    for (ParamTrigger* trigger : triggers)
        trigger->Reset();
}

} // namespace ffglqs
