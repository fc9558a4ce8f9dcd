// The GL programs of the framework's own passes. Those every frame needs are compiled when GL
// starts, so a broken one fails the instantiation instead of a frame; those only some frames need
// (reveal, blit) on first use, and a failed one is not tried again until the programs are
// released. Identical programs are shared between instances in one GL context.
#pragma once

#include "GpuProgram.h"

namespace fx {

class PassPrograms {
public:
    // In the order of the frame's passes; stops at the first that does not compile or link.
    bool BuildForFrames(bool withMotion, bool withInertia);
    // True when the program is in place, compiling it now if needed.
    bool EnsureReveal();
    bool EnsureBlit();
    // Every program, whether compiled or not, and forgets earlier failures.
    void Release();

    ffglex::GpuProgram mask;
    ffglex::GpuProgram blur;
    ffglex::GpuProgram motion;
    ffglex::GpuProgram physics;
    ffglex::GpuProgram inputStabiliser;
    ffglex::GpuProgram maskStabiliser;
    ffglex::GpuProgram inertia;
    ffglex::GpuProgram reveal;
    ffglex::GpuProgram blit;

private:
    bool revealFailed = false;
    bool blitFailed = false;
};

} // namespace fx
