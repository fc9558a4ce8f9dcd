/*
 * Chooses, frame by frame, between a specialised program and the full one. ForFrame waits for the
 * feature set to settle, then finds or claims a slot, starts its build and polls it until it can
 * draw. Used slots fill the front of the array up to slotCount, and sets whose build failed are
 * remembered so that they are not tried again.
 */
#include "pipeline/EffectProgramVariants.h"

#include "Environment.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdio>

namespace fx {
namespace {

const EffectProgramVariants::Mode modeAtLoad = [] {
    const std::string value = EnvironmentText("FX_PROGRAM_VARIANTS");
    if (value == "off")
        return EffectProgramVariants::Mode::Off;
    if (value == "log")
        return EffectProgramVariants::Mode::Logged;
    return EffectProgramVariants::Mode::On;
}();

bool ParallelCompiling() {
    // GLEW fills these flags when it is initialised, so they are read per frame and not at
    // construction.
    return GLEW_KHR_parallel_shader_compile || GLEW_ARB_parallel_shader_compile;
}

} // namespace

EffectProgramVariants::Mode EffectProgramVariants::ProcessMode() {
    return modeAtLoad;
}

EffectProgramVariants::EffectProgramVariants(Mode mode, std::string vertexSource,
                                             AssembleFragment assemble)
    : mode(mode), vertexSource(std::move(vertexSource)), assemble(std::move(assemble)) {}

// The pointer is meant for this frame only: a later call can release the program or move it to
// another slot.
ffglex::GpuProgram* EffectProgramVariants::ForFrame(const EffectFeatureSet& features,
                                                    Clock::time_point now) {
    ++frames;
    if (mode == Mode::Off || !ParallelCompiling() || features == EffectFeatureSet{})
        return nullptr;
    // Any change restarts the wait, so a slider in motion keeps the full program drawing
    // throughout.
    if (!settlingKnown || features != settling) {
        settling = features;
        settlingSince = now;
        settlingKnown = true;
    }
    ffglex::GpuProgram* drawn = nullptr;
    if (now - settlingSince >= SettleTime && !Failed(features)) {
        Slot* slot = Find(features);
        if (slot == nullptr && (slot = Vacate()) != nullptr) {
            slot->features = features;
            slot->building = true;
            slot->program.BeginBuild(vertexSource, assemble(features));
        }
        if (slot != nullptr && slot->building) {
            const ffglex::BuildProgress progress = slot->program.PollBuild();
            // A slot is polled only while its own set is the settled one. If the settings move on,
            // it stays marked as building until they return.
            slot->building = progress == ffglex::BuildProgress::Pending;
            if (progress == ffglex::BuildProgress::Failed) {
                failed.push_back(features);
                slot->program.Release();
                // The last slot moves into the gap to keep the used ones contiguous: with slots A,
                // B, C and B failing, C takes B's place and the count becomes 2.
                Slot& last = slots[--slotCount];
                if (slot != &last)
                    *slot = std::move(last);
                slot = nullptr;
            }
        }
        if (slot != nullptr && !slot->building) {
            slot->lastUse = frames;
            drawn = &slot->program;
        }
    }
    Note(drawn, features);
    return drawn;
}

EffectProgramVariants::Slot* EffectProgramVariants::Find(const EffectFeatureSet& features) {
    for (size_t index = 0; index < slotCount; ++index) {
        if (slots[index].features == features)
            return &slots[index];
    }
    return nullptr;
}

bool EffectProgramVariants::Failed(const EffectFeatureSet& features) const {
    return std::find(failed.begin(), failed.end(), features) != failed.end();
}

EffectProgramVariants::Slot* EffectProgramVariants::Vacate() {
    if (slotCount < slots.size())
        return &slots[slotCount++];
    Slot* oldest = nullptr;
    for (Slot& slot : slots) {
        // Slots still building are passed over. A finished one has a real lastUse, because the
        // call that sees its build finish also draws it.
        if (!slot.building && (oldest == nullptr || slot.lastUse < oldest->lastUse))
            oldest = &slot;
    }
    if (oldest != nullptr)
        oldest->program.Release();
    return oldest;
}

void EffectProgramVariants::Note(const ffglex::GpuProgram* drawn,
                                 const EffectFeatureSet& features) {
    if (drawn == lastDrawn)
        return;
    lastDrawn = drawn;
    if (mode != Mode::Logged)
        return;
    if (drawn != nullptr)
        std::fprintf(stderr, "program variant: %s\n", Describe(features).c_str());
    else
        std::fprintf(stderr, "program variant: full program\n");
}

// The list of failed sets survives, so those are not built again afterwards. Other sets must
// settle anew.
void EffectProgramVariants::Release() {
    for (size_t index = 0; index < slotCount; ++index)
        slots[index].program.Release();
    slotCount = 0;
    settlingKnown = false;
    lastDrawn = nullptr;
}

} // namespace fx
