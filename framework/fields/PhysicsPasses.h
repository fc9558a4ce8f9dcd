// Body physics on the 480-wide field: the body's velocity and an inertial spring whose
// displacement makes the effect lag and overshoot, and the once-per-frame low-pass of that
// displacement for large outputs.
#pragma once

#include "passes/PassDraw.h"
#include "passes/PassPrograms.h"
#include "targets/FieldTargets.h"

namespace fx {

// Makes the mipmaps of the newest and the previous mask field, which the physics pass reads.
void MakeMaskFieldMipmaps(FieldTargets& fields);

// Reads the newest and the previous mask field (the mask stabiliser has run this frame), with
// their mipmaps, and the previous physics state, and writes the next: the body velocity and
// displacement, and the spring's state, in one draw. Then the physics pair flips.
void RunPhysics(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                float step, float inertia);

// The newest displacement low-passed into fields.inertiaField; aspect is viewport height / width.
void RunInertiaPrefilter(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                         float aspect);

} // namespace fx
