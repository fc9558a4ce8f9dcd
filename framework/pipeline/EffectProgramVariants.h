// Program variants of the effect pass, one per feature set (see EffectFeatureSet), built in the
// background where the driver compiles in parallel. The full program stays and draws whenever no
// variant is ready: on drivers without parallel compiling, while a variant builds, while the
// settings move, and for a feature set whose variant failed.
//
// A variant is only built, and only drawn, once the feature set has stayed the same for
// SettleTime: drivers that translate a program at its first draw then pay that once, not on
// every step of a slider. At most Capacity variants are kept, the least recently used goes; the
// programs are shared with other instances in the GL context like every program.
//
// FX_PROGRAM_VARIANTS, read when the library is loaded: "off" keeps the full program, "log" also
// writes a line to standard error whenever the program drawn changes.
#pragma once

#include "GpuProgram.h"
#include "assembly/EffectFeatureSet.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fx {

class EffectProgramVariants {
public:
    using Clock = std::chrono::steady_clock;
    // The complete fragment source of the variant for a feature set.
    using AssembleFragment = std::function<std::string(const EffectFeatureSet&)>;

    static constexpr size_t Capacity = 4;
    static constexpr Clock::duration SettleTime = std::chrono::seconds(1);

    enum class Mode { On, Off, Logged };
    // The process's mode, from FX_PROGRAM_VARIANTS.
    static Mode ProcessMode();

    EffectProgramVariants(Mode mode, std::string vertexSource, AssembleFragment assemble);

    // The variant to draw this frame's features with, or null for the full program. Starts at
    // most one build at a time, and asks the driver once per frame whether it is done.
    ffglex::GpuProgram* ForFrame(const EffectFeatureSet& features, Clock::time_point now);
    void Release();

private:
    struct Slot {
        EffectFeatureSet features;
        ffglex::GpuProgram program;
        uint64_t lastUse = 0;
        bool building = false;
    };

    Slot* Find(const EffectFeatureSet& features);
    bool Failed(const EffectFeatureSet& features) const;
    // A free slot, or the least recently used one emptied; null while every slot is building.
    Slot* Vacate();
    void Note(const ffglex::GpuProgram* drawn, const EffectFeatureSet& features);

    Mode mode;
    std::string vertexSource;
    AssembleFragment assemble;
    std::array<Slot, Capacity> slots;
    size_t slotCount = 0;
    std::vector<EffectFeatureSet> failed;
    EffectFeatureSet settling;
    Clock::time_point settlingSince;
    bool settlingKnown = false;
    uint64_t frames = 0;
    const ffglex::GpuProgram* lastDrawn = nullptr;
};

} // namespace fx
