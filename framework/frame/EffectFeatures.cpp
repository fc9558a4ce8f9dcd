/*
 * Starts from a default EffectFeatureSet and changes a field only where the effect declares the
 * setting behind it and the value meets the test here.
 */
#include "frame/EffectFeatures.h"

namespace fx {

// The comparisons are the wrapper's and vol3D's.
EffectFeatureSet EffectFeaturesFor(const FrameSettings& settings,
                                   const EffectShaderSwitches& switches) {
    EffectFeatureSet features;
    // An undeclared Inertia reads 0 and would pass for switched off, so Declared is asked before
    // the value; the tests below do the same.
    if (switches.genericInertia && settings.Declared(Setting::Inertia) &&
        !(settings.inertia > 0.0f))
        features.inertia = EffectFeatureSet::Inertia::Off;
    if (switches.makes3D && settings.Declared(Setting::Studio3D))
        features.studio = settings.studio3D > 0.001f;
    if (switches.motionReveal && settings.Declared(Setting::MotionMode) &&
        settings.Declared(Setting::Motion)) {
        if (settings.motionMode != MotionMode::Motion)
            features.reveal = EffectFeatureSet::Reveal::ModeOff;
        else if (!(settings.motion > 0.001f))
            features.reveal = EffectFeatureSet::Reveal::AmountOff;
    }
    if (settings.Declared(Setting::Volume3D))
        features.volume = settings.volume3D > 0.001f;
    return features;
}

} // namespace fx
