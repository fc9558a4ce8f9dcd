// Where the picture moves. The motion field is a 480-wide field every effect can read; the reveal
// history is kept at the stabilised picture's resolution for the motion reveal of the effect
// wrapper. Both keep a fading trail whose retention is given per frame.
#pragma once

#include "fields/FieldPicture.h"
#include "passes/PassDraw.h"
#include "passes/PassPrograms.h"
#include "targets/FieldTargets.h"
#include "targets/TargetPair.h"

namespace fx {

// Into the motion field's next target, which becomes the newest: (trail, motion, luma, 1).
void RunMotionField(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                    const FieldPicture& picture, float sensitivity, float retention);

// Compares the newest stabilised picture with the one before and updates the reveal history:
// (trail, motion, 0, 1). The reveal is cold while its own or the stabiliser's warm-up runs. The
// reveal program must be in place.
void RunMotionReveal(const PassContext& context, PassPrograms& programs,
                     const TargetPair& stabilised, TargetPair& reveal, float threshold,
                     float retention);

} // namespace fx
