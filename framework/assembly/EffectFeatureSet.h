// Which blocks of the effect program one frame needs. The full program tests its uniforms per
// pixel, and a software renderer runs both sides of every such test; a variant is the same text
// with the uniforms of the blocks that are off pinned to a constant, so the compiler leaves those
// blocks out. Only values that switch a block off are pinned, so a variant draws what the full
// program draws.
#pragma once

#include <cstdint>
#include <string>

namespace fx {

// Default-constructed it pins nothing. Blocks that the effect drives itself (its own inertia or
// motion parameters) are never pinned.
struct EffectFeatureSet {
    enum class Inertia : uint8_t { Unpinned, Off };
    // The reveal is off when Motion_Mode is below "Motion", or when Motion is 0.
    enum class Reveal : uint8_t { Unpinned, ModeOff, AmountOff };

    Inertia inertia = Inertia::Unpinned;
    bool studio = true;
    Reveal reveal = Reveal::Unpinned;
    bool volume = true;

    friend bool operator==(const EffectFeatureSet& a, const EffectFeatureSet& b) {
        return a.inertia == b.inertia && a.studio == b.studio && a.reveal == b.reveal &&
               a.volume == b.volume;
    }
    friend bool operator!=(const EffectFeatureSet& a, const EffectFeatureSet& b) {
        return !(a == b);
    }
};

// One "#define NAME VALUE" line per pinned uniform; it must follow the uniforms' declarations.
std::string PinnedUniformDefines(const EffectFeatureSet& features);
// For the log: "inertia as set, studio off, reveal off, volume on".
std::string Describe(const EffectFeatureSet& features);

} // namespace fx
