// The body's optical flow, coarse to fine over a small pyramid of the tracking signal: the signal
// of this frame on the body grid and on the coarsest grid (the previous frame's stays beside it),
// then the flow solved once per texel of the coarsest level, and from it on the body grid the
// sums that the physics solves over the whole body.
#pragma once

#include "passes/PassDraw.h"
#include "passes/PassPrograms.h"
#include "targets/FieldTargets.h"

namespace fx {

// This frame's signal on every level, from the newest mask field; each level's pair flips.
void RunSignalPyramid(const PassContext& context, PassPrograms& programs, FieldTargets& fields);

// The coarsest flow, from the previous body velocity, then the body grid's sums from it. Run
// after RunSignalPyramid, with the newest mask field; step is the frame's time step in seconds.
void RunFlow(const PassContext& context, PassPrograms& programs, FieldTargets& fields, float step);

} // namespace fx
