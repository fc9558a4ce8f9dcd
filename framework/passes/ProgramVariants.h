// Program variants of one pass, one per key: the pass's text with some uniforms pinned to
// constants, so that the compiler leaves out the blocks they switch off (a software renderer runs
// both sides of every branch). They are built in the background where the driver compiles in
// parallel. The pass's full program stays and draws whenever no variant is ready: on drivers
// without parallel compiling, while a variant builds, while the settings move, and for a key
// whose variant failed to build.
//
// A variant is only built, and only drawn, once the key has stayed the same for SettleTime:
// drivers that translate a program at its first draw then pay that once, not on every step of a
// slider. At most Capacity variants are kept, the least recently used goes; the programs are
// shared with other instances in the GL context like every program.
//
// FX_PROGRAM_VARIANTS, read when the library is loaded: "on" builds variants, "log" also writes a
// line to standard error whenever the program a pass draws with changes; anything else keeps the
// full programs.
//
// Key needs == and a Describe(const Key&) found by argument-dependent lookup, for the log.
#pragma once

#include "GpuProgram.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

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
        ++frames;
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
    struct Slot {
        Key key{};
        ffglex::GpuProgram program;
        uint64_t lastUse = 0;
        bool building = false;
    };

    ffglex::GpuProgram* Settled(const Key& key, Clock::time_point now) {
        if (!settlingKnown || !(key == settling)) {
            settling = key;
            settlingSince = now;
            settlingKnown = true;
        }
        if (now - settlingSince < SettleTime || Failed(key))
            return nullptr;
        Slot* slot = Find(key);
        if (slot == nullptr && (slot = Vacate()) != nullptr) {
            slot->key = key;
            slot->building = true;
            slot->program.BeginBuild(vertexSource, assemble(key));
        }
        if (slot == nullptr)
            return nullptr;
        if (slot->building) {
            const ffglex::BuildProgress progress = slot->program.PollBuild();
            slot->building = progress == ffglex::BuildProgress::Pending;
            if (progress == ffglex::BuildProgress::Failed) {
                Drop(*slot);
                return nullptr;
            }
            if (slot->building)
                return nullptr;
        }
        slot->lastUse = frames;
        return &slot->program;
    }

    Slot* Find(const Key& key) {
        for (size_t index = 0; index < slotCount; ++index) {
            if (slots[index].key == key)
                return &slots[index];
        }
        return nullptr;
    }

    bool Failed(const Key& key) const {
        for (const Key& failedKey : failed) {
            if (failedKey == key)
                return true;
        }
        return false;
    }

    // A free slot, or the least recently used one emptied; null while every slot is building.
    Slot* Vacate() {
        if (slotCount < slots.size())
            return &slots[slotCount++];
        Slot* oldest = nullptr;
        for (Slot& slot : slots) {
            if (!slot.building && (oldest == nullptr || slot.lastUse < oldest->lastUse))
                oldest = &slot;
        }
        if (oldest != nullptr)
            oldest->program.Release();
        return oldest;
    }

    // A variant that failed is never tried again.
    void Drop(Slot& slot) {
        failed.push_back(slot.key);
        slot.program.Release();
        Slot& last = slots[--slotCount];
        if (&slot != &last)
            slot = std::move(last);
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
    std::vector<Key> failed;
    Key settling{};
    Clock::time_point settlingSince;
    bool settlingKnown = false;
    uint64_t frames = 0;
    const ffglex::GpuProgram* lastDrawn = nullptr;
};

} // namespace fx
