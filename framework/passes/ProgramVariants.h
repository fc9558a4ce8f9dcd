// Program variants of one pass, one per key: the pass's text with some uniforms pinned to
// constants, so that the compiler leaves out the blocks they switch off (a software renderer runs
// both sides of every branch). They are built in the background where the driver compiles in
// parallel. The pass's full program stays and draws whenever no variant is ready: on drivers
// without parallel compiling, while a variant builds, while the settings move, and for a key
// whose variant failed to build.
//
// A variant is only built, and only drawn, once the key has stayed the same for SettleTime:
// drivers that translate a program at its first draw then pay that once, not on every step of a
// slider. An instance builds at most Capacity variants a pass in its life and keeps them all: a
// software driver keeps megabytes of every program it has built even after it is deleted, so
// replacing variants would let a long session of changing settings grow the host's memory
// without bound. Keys beyond the budget draw with the full program. The programs are shared with
// other instances in the GL context like every program.
//
// FX_PROGRAM_VARIANTS, read when the library is loaded: "off" keeps the full programs, "log" writes
// a line to standard error whenever the program a pass draws with changes; variants are built
// otherwise.
//
// Key needs == and a Describe(const Key&) found by argument-dependent lookup, for the log.
#pragma once

#include "GpuProgram.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>

namespace fx {

enum class VariantMode { On, Off, Logged };

// The process's mode, from FX_PROGRAM_VARIANTS.
VariantMode ProgramVariantMode();
// The driver can compile while frames go on (KHR or ARB parallel_shader_compile).
bool DriverCompilesInParallel();

template <typename Key> class ProgramVariants {
public:
    using Clock = std::chrono::steady_clock;
    // The complete fragment source of the variant for a key.
    using AssembleFragment = std::function<std::string(const Key&)>;

    static constexpr size_t Capacity = 4;
    static constexpr Clock::duration SettleTime = std::chrono::seconds(1);

    ProgramVariants(VariantMode mode, std::string vertexSource, AssembleFragment assemble)
        : mode(mode), vertexSource(std::move(vertexSource)), assemble(std::move(assemble)) {}

    // The variant to draw this frame with, or null for the full program. Starts at most one
    // build a frame, and asks the driver once per frame whether the current key's is done.
    ffglex::GpuProgram* ForFrame(const Key& key, Clock::time_point now) {
        ffglex::GpuProgram* drawn = nullptr;
        if (mode != VariantMode::Off && DriverCompilesInParallel())
            drawn = Settled(key, now);
        Note(drawn, key);
        return drawn;
    }

    void Release() {
        for (size_t index = 0; index < slotCount; ++index)
            slots[index].program.Release();
        slotCount = 0;
        settlingKnown = false;
        lastDrawn = nullptr;
    }

private:
    enum class SlotState { Building, Ready, Failed };

    struct Slot {
        Key key{};
        ffglex::GpuProgram program;
        SlotState state = SlotState::Building;
    };

    ffglex::GpuProgram* Settled(const Key& key, Clock::time_point now) {
        if (!settlingKnown || !(key == settling)) {
            settling = key;
            settlingSince = now;
            settlingKnown = true;
        }
        if (now - settlingSince < SettleTime)
            return nullptr;
        Slot* slot = Find(key);
        if (slot == nullptr) {
            if (slotCount == slots.size())
                return nullptr;
            slot = &slots[slotCount++];
            slot->key = key;
            slot->state = SlotState::Building;
            slot->program.BeginBuild(vertexSource, assemble(key));
        }
        if (slot->state == SlotState::Building) {
            switch (slot->program.PollBuild()) {
            case ffglex::BuildProgress::Pending:
                return nullptr;
            case ffglex::BuildProgress::Failed:
                // Kept as a spent slot, so that the key is never tried again.
                slot->state = SlotState::Failed;
                slot->program.Release();
                break;
            case ffglex::BuildProgress::Ready:
                slot->state = SlotState::Ready;
                break;
            }
        }
        return slot->state == SlotState::Ready ? &slot->program : nullptr;
    }

    Slot* Find(const Key& key) {
        for (size_t index = 0; index < slotCount; ++index) {
            if (slots[index].key == key)
                return &slots[index];
        }
        return nullptr;
    }

    void Note(const ffglex::GpuProgram* drawn, const Key& key) {
        if (drawn == lastDrawn)
            return;
        lastDrawn = drawn;
        if (mode != VariantMode::Logged)
            return;
        if (drawn != nullptr)
            std::fprintf(stderr, "program variant: %s\n", Describe(key).c_str());
        else
            std::fprintf(stderr, "program variant: full program\n");
    }

    VariantMode mode;
    std::string vertexSource;
    AssembleFragment assemble;
    std::array<Slot, Capacity> slots;
    size_t slotCount = 0;
    Key settling{};
    Clock::time_point settlingSince;
    bool settlingKnown = false;
    const ffglex::GpuProgram* lastDrawn = nullptr;
};

} // namespace fx
