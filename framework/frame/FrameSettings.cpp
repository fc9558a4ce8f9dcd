/*
 * Takes one frame's values from the host's parameters and hands them to the effect's programs as
 * uniforms. Resolve comes first: it looks up each table name once and keeps the parameter with its
 * range and default, so that Read needs no search. Read fills the values and declared arrays and
 * derives the typed fields from those same numbers. UploadUniforms sends the arrays, so a program
 * and the pipeline work from the same snapshot.
 */
#include "FrameSettings.h"

#include "FrameworkParams.h"
#include "ParamOption.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace fx {
namespace {

struct SettingRow {
    std::string_view name;
    // What the frame reads when the effect has no such parameter.
    float absent;
};

// In the order of Setting. Only the motion parameters, Studio_3D and the effect's own can be
// missing from an effect of the family; a missing parameter turns its feature off.
constexpr std::array<SettingRow, SettingCount> SettingRows = {{
    {param::MotionMode, 0.0f},
    {param::Motion, 0.0f},
    {param::MotionSens, 0.0f},
    // An effect with a Motion_Sens of its own but no Motion_Decay: its motion field keeps 0.9 of
    // itself a frame.
    {param::MotionDecay, 0.9f},
    {param::Studio3D, 0.0f},
    {param::Debris, 0.0f},
    {param::Collide, 0.0f},
    {param::Ground, 0.0f},
    {param::Material, 0.0f},
    {param::EdgeSmooth, 0.0f},
    {param::Inertia, 0.0f},
    {param::Scope, 0.0f},
    {param::MaskSource, 0.0f},
    {param::LumaKey, 0.0f},
    {param::RenderScale, 0.0f},
    {param::Volume3D, 0.0f},
    {param::Delay, 0.0f},
}};

// The option's element index as its enum; every enum lists all of the option's labels.
template <typename Choice> Choice ChoiceAt(float index, Choice last) {
    // The cap holds an index past the enum on its last choice: 5 with a last choice of 3 gives 3.
    return static_cast<Choice>(std::min(static_cast<int>(index), static_cast<int>(last)));
}

} // namespace

void FrameSettings::UploadUniforms(ffglex::GpuProgram& program) const {
    // The absent value of a missing parameter is not uploaded: without Motion_Decay, values holds
    // 0.9 but no uniform is set.
    for (size_t i = 0; i < SettingCount; ++i)
        if (declared[i])
            program.SetUniform1f(SettingRows[i].name, values[i]);
}

float FrameSettingsReader::Source::Read(float absent) const {
    if (param == nullptr)
        return absent;
    // An option gives its index as it is; the span and the default below apply to ranged values
    // only.
    if (option != nullptr)
        return static_cast<float>(option->SelectedIndex());
    const float value = param->HostValue();
    // This test has to come before the clamp, which would let a NaN through and turn an infinity
    // into an end of the range.
    if (!std::isfinite(value))
        return defaultValue;
    // std::clamp needs its lower bound first, so the ends are sorted: a span from 1 to 0 still
    // holds 1.4 to 1.
    return std::clamp(value, std::min(span.low, span.high), std::max(span.low, span.high));
}

void FrameSettingsReader::Resolve(const ffglqs::Plugin& plugin) {
    const ffglqs::ParamList& params = plugin.Params();
    for (size_t setting = 0; setting < SettingCount; ++setting) {
        Source& source = sources[setting];
        // Clearing the source first means a repeated Resolve keeps no earlier pointer for a name
        // that is no longer found.
        source = Source{};
        const auto found = std::find_if(params.begin(), params.end(),
                                        [&](const std::shared_ptr<ffglqs::Param>& p) {
                                            return p->Name() == SettingRows[setting].name;
                                        });
        // The parameter's position in the list is the index its host entry is found by; with
        // duplicate names the first one counts.
        const HostParamEntry* entry =
            found != params.end() ? plugin.FindEntry(static_cast<uint32_t>(found - params.begin()))
                                  : nullptr;
        // Without an entry there is no range or default to read by, so param stays null and the
        // setting counts as undeclared.
        if (entry == nullptr)
            continue;
        source.param = found->get();
        // Null for a ranged parameter, which is how Source::Read tells the two kinds apart.
        source.option = dynamic_cast<const ffglqs::ParamOption*>(source.param);
        source.span = entry->range;
        source.defaultValue = entry->defaultValue;
    }
}

FrameSettings FrameSettingsReader::Read() const {
    FrameSettings settings;
    for (size_t i = 0; i < SettingCount; ++i) {
        settings.values[i] = sources[i].Read(SettingRows[i].absent);
        settings.declared[i] = sources[i].param != nullptr;
    }
    const auto value = [&settings](Setting setting) {
        return settings.Value(setting);
    };
    settings.motionMode = ChoiceAt(value(Setting::MotionMode), MotionMode::Motion);
    settings.motion = value(Setting::Motion);
    settings.motionSens = value(Setting::MotionSens);
    settings.motionDecay = value(Setting::MotionDecay);
    settings.studio3D = value(Setting::Studio3D);
    settings.debris = value(Setting::Debris);
    settings.collide = value(Setting::Collide);
    settings.ground = value(Setting::Ground);
    settings.material = MaterialChoiceAt(static_cast<int>(value(Setting::Material)));
    settings.edgeSmooth = value(Setting::EdgeSmooth);
    settings.inertia = value(Setting::Inertia);
    settings.scope = ChoiceAt(value(Setting::Scope), Scope::Person);
    settings.maskSource = ChoiceAt(value(Setting::MaskSource), MaskSource::LumaKey);
    settings.lumaKey = value(Setting::LumaKey);
    settings.renderScale = ChoiceAt(value(Setting::RenderScale), RenderScaleChoice::Half);
    settings.volume3D = value(Setting::Volume3D);
    settings.delay = value(Setting::Delay);
    return settings;
}

} // namespace fx
