/*
 * Collects an effect's configuration during construction, then hands GL set-up, rendering and
 * release to a frame pipeline. The Enable calls only record choices in the shared config;
 * SetupEffect reads them, adds the framework's parameters, assembles the shader texts and creates
 * the pipeline. Until then the pipeline is null, so initialising and rendering answer FF_FAIL and
 * release does nothing.
 */
#include "FXBase.h"

#include "FrameworkParams.h"
#include "ParamOption.h"
#include "ParamRange.h"
#include "PluginIdentity.h"
#include "assembly/EffectShaderAssembly.h"
#include "pipeline/EffectConfig.h"
#include "pipeline/FramePipeline.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxHistoryFrames = 4;

// Works on a copy, so "Volume_3D" is shown as "Volume 3D" while the parameter keeps the name by
// which it is looked up.
std::string DisplayName(const std::string& name) {
    std::string shown = name;
    std::replace(shown.begin(), shown.end(), '_', ' ');
    return shown;
}

std::shared_ptr<ffglqs::Param> MakeParam(const fx::FrameworkParamSpec& spec) {
    std::string name(spec.name);
    if (!spec.IsOption())
        return ffglqs::ParamRange::Make(std::move(name), spec.defaultValue, spec.span);
    std::vector<ffglqs::OptionElement> elements;
    for (std::string_view label : spec.optionLabels)
        elements.push_back(ffglqs::OptionElement{std::string(label), 0.0f});
    return ffglqs::ParamOption::Make(std::move(name), std::move(elements),
                                     static_cast<int>(spec.defaultValue));
}

// The name the host shows, for the performance log; empty when no effect has registered.
const char (&RegisteredPluginName())[16] {
    // Static because the function returns a reference to it, and 16 long to match the return type.
    static const char NoName[16] = {};
    const CFFGLPluginIdentity* identity = RegisteredIdentity();
    return identity != nullptr ? identity->Info()->name : NoName;
}

} // namespace

FXBase::FXBase() : ffglqs::Effect(false), config(std::make_unique<fx::EffectConfig>()) {
    minInputs = 1;
    maxInputs = 1;
}

// Defined here, where the config and pipeline types are complete, as their owning pointers need in
// order to delete them.
FXBase::~FXBase() = default;

FFResult FXBase::OnInitialiseGL() {
    return pipeline != nullptr ? pipeline->InitialiseGL() : FF_FAIL;
}

FFResult FXBase::RenderFrame(const ProcessOpenGLStruct& request) {
    return pipeline != nullptr ? pipeline->Render(request) : FF_FAIL;
}

void FXBase::OnReleaseGL() {
    if (pipeline != nullptr)
        pipeline->ReleaseGL();
}

void FXBase::OnBeforeEffectDraw() {}

void FXBase::OnAfterEffectDraw() {}

void FXBase::OnBeforeEffectPasses() {}

void FXBase::OnBrandUniforms(unsigned int program) {}

void FXBase::OnAfterBrand() {}

void FXBase::EnableBrand() {
    config->brandEnabled = true;
}

// Makes a difference only for an effect with its own Motion_Sens; for the others SetupEffect turns
// the field on anyway.
void FXBase::EnableMotionField() {
    config->motionFieldEnabled = true;
}

// An iterations value of 0 or below is stored as 1, so an enabled state has at least one update
// per frame.
void FXBase::EnableState(float scale, int iterations) {
    config->stateEnabled = true;
    config->stateScale = scale;
    config->stateIterations = std::max(1, iterations);
}

// A count of 9 is stored as 4 and a count of 0 as 1; the scale and interval are kept as given.
void FXBase::EnableHistory(int count, float scale, float intervalSeconds) {
    // The pipeline has four history samplers and four slots; a history needs at least one.
    config->historyCount = std::clamp(count, 1, kMaxHistoryFrames);
    config->historyScale = scale;
    config->historyInterval = intervalSeconds;
}

void FXBase::EnablePre(float scale, double pixelBudget, int fixedWidth, int fixedHeight) {
    config->preEnabled = true;
    config->pre = fx::PreSizing{scale, pixelBudget, fixedWidth, fixedHeight};
}

// The order of steps matters. Motion_Sens is looked up before the framework's parameters are
// added, or the framework's own would be found and taken for the effect's. The inertia and motion
// choices must be settled before the shaders are assembled from them.
void FXBase::SetupEffect(std::string_view fragmentSource, fx::Relighting relighting,
                         fx::MaterialRow autoMaterialRow, fx::ScopePreset scopePreset) {
    config->autoMaterial = static_cast<fx::MaterialRow>(std::clamp(
        static_cast<int>(autoMaterialRow), 0, static_cast<int>(fx::MaterialRow::Digital)));
    const bool makes3D = relighting == fx::Relighting::Studio3D;

    // An effect with its own Motion_Sens runs its own motion logic: the framework adds none of
    // the four and leaves the motion field as the effect set it.
    config->ownsMotionParams = FindParam(fx::param::MotionSens) == nullptr;
    if (config->ownsMotionParams)
        config->motionFieldEnabled = true;

    // Lowercase on purpose: the uniform Inertia does not count, any mention of the body's
    // velocity or displacement does, comments included.
    config->genericInertia = fragmentSource.find("bodyVel") == std::string_view::npos &&
                             fragmentSource.find("inertia") == std::string_view::npos;

    // The same two flags, motion and 3D, also go into the shader switches, which keeps the
    // parameters in step with the uniforms the wrapper reads.
    for (const fx::FrameworkParamSpec& spec :
         fx::FrameworkParamSpecs(config->ownsMotionParams, makes3D, scopePreset))
        AddParam(MakeParam(spec));

    // Runs over the full list after the additions, so the effect's own parameters get display
    // names too; the position in the list serves as the host's index.
    const ffglqs::ParamList& params = Params();
    for (size_t index = 0; index < params.size(); ++index)
        SetEntryDisplayName(static_cast<uint32_t>(index), DisplayName(params[index]->Name()),
                            false);

    AssembleShaders(fragmentSource, makes3D);
    // Created last, so the config it is given is already filled in.
    pipeline = std::make_unique<fx::FramePipeline>(*this, *config, RegisteredPluginName());
}

void FXBase::AssembleShaders(std::string_view fragmentSource, bool makes3D) {
    const fx::ShaderLibraryTexts& library = fx::FrameworkShaderLibrary();
    // Filled by position: the order must match the fields of EffectShaderSwitches, and as all four
    // are bool, a swap would still compile.
    config->shaderSwitches = {config->genericInertia, makes3D, config->ownsMotionParams,
                              config->brandEnabled};
    config->effectSource = fragmentSource;
    SetFragmentBody(fx::AssembleEffectBody(fragmentSource, config->shaderSwitches, library));
    // The flags are read once, here, so an Enable call made after SetupEffect would leave its pass
    // without a source.
    if (config->preEnabled)
        config->preSource = fx::AssemblePreBody(fragmentSource, library);
    if (config->stateEnabled)
        config->stateSource = fx::AssembleStateBody(fragmentSource, library);
}
