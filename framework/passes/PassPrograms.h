// The GL programs of the framework's own passes. Those every frame needs are compiled when GL
// starts, so a broken one fails the instantiation instead of a frame; those only some frames need
// (reveal, blit) on first use, and a failed one is not tried again until the programs are
// released. Identical programs are shared between instances in one GL context. The mask pass,
// with and without the motion field, also has a variant per mask mode.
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
    // The mask pass that also writes the motion field.
    ffglex::GpuProgram maskMotion;
    // The horizontal blur, and the vertical one that also smooths the field over time.
    ffglex::GpuProgram blur;
    ffglex::GpuProgram blurStabiliser;
    // The same two without the wide blur, for frames that read the small one alone.
    ffglex::GpuProgram narrowBlur;
    ffglex::GpuProgram narrowBlurStabiliser;
    ffglex::GpuProgram state;
    ffglex::GpuProgram pre;
    ffglex::GpuProgram copy;
    ffglex::GpuProgram signal;
    // The coarsest flow, and the body grid's flow sums.
    ffglex::GpuProgram flow;
    ffglex::GpuProgram flowTensor;
    ffglex::GpuProgram physics;
    ffglex::GpuProgram inputStabiliser;
    // The two passes of the inertia low-pass.
    ffglex::GpuProgram inertia;
    ffglex::GpuProgram inertiaFinish;
    ffglex::GpuProgram reveal;
    ffglex::GpuProgram blit;
    ProgramVariants<MaskMode> maskVariants;
    ProgramVariants<MaskMode> maskMotionVariants;

private:
    bool revealFailed = false;
    bool blitFailed = false;
};

} // namespace fx
