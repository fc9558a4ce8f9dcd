// Where the picture moves, for the motion reveal of the effect wrapper: a history kept at the
// stabilised picture's resolution, with a fading trail whose retention is given per frame. (The
// 480-wide motion field every effect can read comes with the mask pass.)
#pragma once

#include "passes/PassDraw.h"
#include "passes/PassPrograms.h"
#include "targets/TargetPair.h"

namespace fx {

// Compares the newest stabilised picture with the one before and updates the reveal history:
// (trail, motion, 0, 1). The reveal is cold while its own or the stabiliser's warm-up runs. The
// reveal program must be in place.
void RunMotionReveal(const PassContext& context, PassPrograms& programs,
                     const TargetPair& stabilised, TargetPair& reveal, float threshold,
                     float retention);

} // namespace fx
