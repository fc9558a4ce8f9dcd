#include "FXBase.h"

#include "EffectShaderAssembly.h"
#include "FrameworkParams.h"
#include "ParamOption.h"
#include "ParamRange.h"
#include "PluginIdentity.h"
#include "ShaderLibraryTexts.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kMaxHistoryFrames = 4;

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
    static const char NoName[16] = {};
    const CFFGLPluginIdentity* identity = RegisteredIdentity();
    return identity != nullptr ? identity->Info()->name : NoName;
}

} // namespace

FXBase::FXBase() : ffglqs::Effect(false), perfMonitor(RegisteredPluginName()) {
    minInputs = 1;
    maxInputs = 1;
}

FXBase::~FXBase() = default;

void FXBase::OnBeforeEffectDraw() {}

void FXBase::OnAfterEffectDraw() {}

void FXBase::OnBeforeEffectPasses() {}

void FXBase::OnBrandUniforms(unsigned int program) {}

void FXBase::OnAfterBrand() {}

void FXBase::EnableState(float scale, int iterations) {
    stateEnabled = true;
    stateScale = scale;
    stateIterations = std::max(1, iterations);
}

void FXBase::EnableHistory(int count, float scale, float intervalSeconds) {
    // The pipeline has four history samplers and four slots; a history needs at least one.
    historyCount = std::clamp(count, 1, kMaxHistoryFrames);
    historyScale = scale;
    historyInterval = intervalSeconds;
}

void FXBase::EnablePre(float scale, double pixelBudget, int fixedWidth, int fixedHeight) {
    preEnabled = true;
    preScale = scale;
    prePixelBudget = pixelBudget;
    preFixedWidth = fixedWidth;
    preFixedHeight = fixedHeight;
}

void FXBase::SetupEffect(std::string_view fragmentSource, fx::Relighting relighting,
                         fx::MaterialRow autoMaterialRow, fx::ScopePreset scopePreset) {
    autoMaterial = static_cast<fx::MaterialRow>(std::clamp(
        static_cast<int>(autoMaterialRow), 0, static_cast<int>(fx::MaterialRow::Digital)));
    const bool makes3D = relighting == fx::Relighting::Studio3D;

    // An effect with its own Motion_Sens runs its own motion logic: the framework adds none of
    // the four and leaves the motion field as the effect set it.
    ownsMotionParams = FindParam(fx::param::MotionSens) == nullptr;
    if (ownsMotionParams)
        motionFieldEnabled = true;

    // Lowercase on purpose: the uniform Inertia does not count, any mention of the body's
    // velocity or displacement does, comments included.
    genericInertia = fragmentSource.find("bodyVel") == std::string_view::npos &&
                     fragmentSource.find("inertia") == std::string_view::npos;

    for (const fx::FrameworkParamSpec& spec :
         fx::FrameworkParamSpecs(ownsMotionParams, makes3D, scopePreset))
        AddParam(MakeParam(spec));

    const ffglqs::ParamList& params = Params();
    for (size_t index = 0; index < params.size(); ++index)
        SetEntryDisplayName(static_cast<uint32_t>(index), DisplayName(params[index]->Name()),
                            false);

    AssembleShaders(fragmentSource, makes3D);
    settingsReader.Resolve(*this);
    // The effect owns its parameters for its whole life.
    delayParam = FindParam("Delay").get();
}

void FXBase::AssembleShaders(std::string_view fragmentSource, bool makes3D) {
    const fx::ShaderLibraryTexts& library = fx::FrameworkShaderLibrary();
    const fx::EffectShaderSwitches switches{genericInertia, makes3D, ownsMotionParams,
                                            brandEnabled};
    SetFragmentBody(fx::AssembleEffectBody(fragmentSource, switches, library));
    if (preEnabled)
        preSource = fx::AssemblePreBody(fragmentSource, library);
    if (stateEnabled)
        stateSource = fx::AssembleStateBody(fragmentSource, library);
}
