// The GL programs of the framework's own passes. Those every frame needs are compiled when GL
// starts, so a broken one fails the instantiation instead of a frame; those only some frames need
// (reveal, blit) on first use, and a failed one is not tried again until the programs are
// released. Identical programs are shared between instances in one GL context. The mask pass
// also has a variant per mask mode.
#pragma once

#include "GpuProgram.h"
#include "fields/MaskPassVariant.h"
#include "passes/ProgramVariants.h"

#include <string_view>

namespace fx {

// Which of the optional programs an effect needs when GL starts.
struct FrameProgramChoice {
    bool motion = false;
    bool inertia = false;
    bool history = false;
    // The effect's sibling programs, complete sources for the toolkit's vertex stage; an empty
    // fragment leaves the program out.
    std::string_view siblingVertex;
    std::string_view stateFragment;
    std::string_view preFragment;
};

class PassPrograms {
public:
    PassPrograms();

    // In a fixed order; stops at the first that does not compile or link.
    bool BuildForFrames(const FrameProgramChoice& choice);
    // True when the program is in place, compiling it now if needed.
    bool EnsureReveal();
    bool EnsureBlit();
    // Every program, whether compiled or not, and forgets earlier failures.
    void Release();

    ffglex::GpuProgram mask;
    ffglex::GpuProgram blur;
    ffglex::GpuProgram motion;
    ffglex::GpuProgram state;
    ffglex::GpuProgram pre;
    ffglex::GpuProgram copy;
    ffglex::GpuProgram physics;
    ffglex::GpuProgram inputStabiliser;
    ffglex::GpuProgram maskStabiliser;
    ffglex::GpuProgram inertia;
    ffglex::GpuProgram reveal;
    ffglex::GpuProgram blit;
    ProgramVariants<MaskMode> maskVariants;

private:
    bool revealFailed = false;
    bool blitFailed = false;
};

} // namespace fx
