/*
 * Finds an effect's feature parameters once in Resolve, then turns their current host values into
 * a feature set in each Read. A null pointer leaves its feature at the set's default.
 */
#include "frame/EffectFeatureReader.h"

namespace fx {
namespace {

// The pointer is borrowed from the plugin, so a reader must not be used after the plugin's
// parameters are gone.
const ffglqs::Param* Find(const ffglqs::Plugin& plugin, const char* name, bool wanted) {
    return wanted ? plugin.FindParam(name).get() : nullptr;
}

} // namespace

void EffectFeatureReader::Resolve(const ffglqs::Plugin& plugin,
                                  const EffectShaderSwitches& switches) {
    inertia = Find(plugin, "Inertia", switches.genericInertia);
    studio = Find(plugin, "Studio_3D", switches.makes3D);
    motionMode = Find(plugin, "Motion_Mode", switches.motionReveal);
    motion = Find(plugin, "Motion", switches.motionReveal);
    volume = Find(plugin, "Volume_3D", true);
}

// The comparisons are the wrapper's and vol3D's; a NaN switches a block off in both.
EffectFeatureSet EffectFeatureReader::Read() const {
    EffectFeatureSet features;
    // Written as a negated test so that NaN, which fails every comparison, also lands on Off.
    if (inertia != nullptr && !(inertia->HostValue() > 0.0f))
        features.inertia = EffectFeatureSet::Inertia::Off;
    if (studio != nullptr)
        features.studio = studio->HostValue() > 0.001f;
    // The mode is tested first, so with both the mode and the amount at 0 the result is ModeOff.
    if (motionMode != nullptr && motion != nullptr) {
        if (!(motionMode->HostValue() > 0.5f))
            features.reveal = EffectFeatureSet::Reveal::ModeOff;
        else if (!(motion->HostValue() > 0.001f))
            features.reveal = EffectFeatureSet::Reveal::AmountOff;
    }
    if (volume != nullptr)
        features.volume = !(volume->HostValue() <= 0.001f);
    return features;
}

} // namespace fx
