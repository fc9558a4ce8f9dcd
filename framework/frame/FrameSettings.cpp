/*
 * Gathers the framework parameters into one FrameSettings value per frame. Resolve finds every
 * parameter by name and stores a handle with its range; Read asks each handle for a checked number
 * and passes options on to the Read functions of FrameworkOptions. A handle without a parameter
 * yields the FrameSettings default, so reading before Resolve gives defaults throughout.
 */
#include "FrameSettings.h"

#include "FrameworkParams.h"
#include "ParamRange.h"

#include <algorithm>
#include <cmath>

namespace fx {

std::optional<float> FrameSettingsReader::Handle::Number() const {
    if (param == nullptr)
        return std::nullopt;
    const float value = param->HostValue();
    // Tested before the clamp, because clamping a NaN returns the NaN. An infinity also falls back
    // rather than landing on the end of the range.
    if (!std::isfinite(value))
        return std::nullopt;
    // std::clamp needs its lower bound first, so a range declared from high to low is put in order
    // here. A parameter without a range passes any finite number through.
    return ranged ? std::clamp(value, std::min(span.low, span.high), std::max(span.low, span.high))
                  : value;
}

FrameSettingsReader::Handle FrameSettingsReader::Find(const ffglqs::Plugin& plugin,
                                                      std::string_view name) {
    Handle handle;
    const std::shared_ptr<ffglqs::Param> param = plugin.FindParam(name);
    // The plugin owns its parameters for its whole life; the handle only points at them.
    handle.param = param.get();
    // The cast of a null pointer is null, so a missing parameter comes out as an unranged handle.
    if (const auto* range = dynamic_cast<const ffglqs::ParamRange*>(handle.param)) {
        handle.ranged = true;
        handle.span = range->Span();
    }
    return handle;
}

void FrameSettingsReader::Resolve(const ffglqs::Plugin& plugin) {
    maskSource = Find(plugin, param::MaskSource);
    scope = Find(plugin, param::Scope);
    lumaKey = Find(plugin, param::LumaKey);
    renderScale = Find(plugin, param::RenderScale);
    edgeSmooth = Find(plugin, param::EdgeSmooth);
    motionMode = Find(plugin, param::MotionMode);
    motion = Find(plugin, param::Motion);
    motionSens = Find(plugin, param::MotionSens);
    motionDecay = Find(plugin, param::MotionDecay);
    inertia = Find(plugin, param::Inertia);
    debris = Find(plugin, param::Debris);
    material = Find(plugin, param::Material);
    collide = Find(plugin, param::Collide);
    ground = Find(plugin, param::Ground);
}

FrameSettings FrameSettingsReader::Read() const {
    // The member initialisers of FrameSettings are the one place where the fallbacks are set.
    const FrameSettings fallback;
    FrameSettings settings;
    settings.maskSource = maskSource.Value(fallback.maskSource);
    settings.scope = scope.Option(ReadScope, fallback.scope);
    settings.lumaKey = lumaKey.Value(fallback.lumaKey);
    settings.renderScale = renderScale.Option(ReadRenderScaleChoice, fallback.renderScale);
    settings.edgeSmooth = edgeSmooth.Value(fallback.edgeSmooth);
    settings.motionMode = motionMode.Option(ReadMotionMode, fallback.motionMode);
    settings.motion = motion.Value(fallback.motion);
    // One parameter feeds two fields: when Motion_Sens is missing, the reveal gets 0.6 and the
    // motion field 0.5. Motion_Decay is read twice in the same way, with 0.92 and 0.9.
    settings.revealSens = motionSens.Value(fallback.revealSens);
    settings.revealDecay = motionDecay.Value(fallback.revealDecay);
    settings.motionSens = motionSens.Value(fallback.motionSens);
    settings.motionDecay = motionDecay.Value(fallback.motionDecay);
    settings.inertia = inertia.Value(fallback.inertia);
    settings.debris = debris.Value(fallback.debris);
    settings.material = material.Option(ReadMaterialChoice, fallback.material);
    settings.collide = collide.Value(fallback.collide);
    settings.ground = ground.Value(fallback.ground);
    return settings;
}

} // namespace fx
