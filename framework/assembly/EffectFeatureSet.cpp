/*
 * Writes the text side of a program variant: the define lines that turn the uniforms of
 * switched-off blocks into constants, and a one-line summary of the same choices for the log.
 */
#include "assembly/EffectFeatureSet.h"

namespace fx {
namespace {

void Pin(std::string& defines, const char* uniform, const char* value) {
    defines += "#define ";
    defines += uniform;
    defines += ' ';
    defines += value;
    defines += '\n';
}

} // namespace

std::string PinnedUniformDefines(const EffectFeatureSet& features) {
    std::string defines;
    switch (features.inertia) {
    case EffectFeatureSet::Inertia::Unpinned:
        break;
    case EffectFeatureSet::Inertia::Off:
        Pin(defines, "Inertia", "0.0");
        break;
    }
    if (!features.studio)
        Pin(defines, "Studio_3D", "0.0");
    // Only the uniform that switched the reveal off is pinned; the other one stays a live uniform
    // in the variant.
    if (features.reveal == EffectFeatureSet::Reveal::ModeOff)
        Pin(defines, "Motion_Mode", "0.0");
    else if (features.reveal == EffectFeatureSet::Reveal::AmountOff)
        Pin(defines, "Motion", "0.0");
    if (!features.volume)
        Pin(defines, "Volume_3D", "0.0");
    return defines;
}

std::string Describe(const EffectFeatureSet& features) {
    // Indexed by the enum's value, so the order must stay that of Inertia: Unpinned, then Off.
    static constexpr const char* inertia[] = {"inertia as set", "inertia off"};
    std::string text = inertia[static_cast<int>(features.inertia)];
    text += features.studio ? ", studio on" : ", studio off";
    text +=
        features.reveal == EffectFeatureSet::Reveal::Unpinned ? ", reveal as set" : ", reveal off";
    text += features.volume ? ", volume on" : ", volume off";
    return text;
}

} // namespace fx
