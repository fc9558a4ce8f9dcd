// Body physics on the body grid: the body's velocity and an inertial spring whose displacement
// makes the effect lag and overshoot, and the once-per-frame low-pass of that displacement that
// the effect reads.
#pragma once

#include "passes/PassDraw.h"
#include "passes/PassPrograms.h"
#include "targets/FieldTargets.h"

namespace fx {

// Reads the newest and the previous mask field (the mask stabiliser has run this frame), the body
// grid's flow sums of this frame and the previous physics state, and writes the next: the body
// velocity and displacement, and the spring's state, in one draw. Then the physics pair flips.
void RunPhysics(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                float step, float inertia);

// The newest displacement low-passed into fields.inertiaField, through fields.inertiaSums.
void RunInertiaPrefilter(const PassContext& context, PassPrograms& programs, FieldTargets& fields);

} // namespace fx
