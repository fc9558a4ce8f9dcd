// The mask field, once per frame on the 480-wide field: coverage of the subject and brightness
// (mask pass, which also makes the motion field when asked), two blurs of the coverage, and
// smoothing over time against keying flicker.
#pragma once

#include "fields/FieldPicture.h"
#include "fields/MaskPassVariant.h"
#include "passes/PassDraw.h"
#include "passes/PassPrograms.h"
#include "targets/FieldTargets.h"

namespace fx {

// The motion field's settings for a frame: the sensitivity and the trail's retention per frame.
struct MotionStep {
    float sensitivity;
    float retention;
};

// Into fields.mask: (coverage, 0, 0, premultiplied luma), drawn by the mode's variant once it is
// ready. With motion, the same draw writes the motion field's next target,
// which becomes the newest: (trail, motion, brightness, 1).
void RunMaskPass(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                 const FieldPicture& picture, MaskMode maskMode, float lumaKey,
                 const MotionStep* motion);

// fields.mask blurred through maskScratch into the mask field's next target, which becomes the
// newest: g and b the small and the large blur of r, each channel smoothed over time against the
// previous field. Without wide the large blur is left out and b holds no blur.
void RunMaskBlurAndStabiliser(const PassContext& context, PassPrograms& programs,
                              FieldTargets& fields, float blendFloor, bool wide);

} // namespace fx
