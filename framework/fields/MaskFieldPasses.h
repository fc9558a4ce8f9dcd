// The mask field, once per frame on the 480-wide field: coverage of the subject and brightness
// (mask pass), two blurs of the coverage, and smoothing over time against keying flicker.
#pragma once

#include "fields/FieldPicture.h"
#include "fields/MaskPassVariant.h"
#include "passes/PassDraw.h"
#include "passes/PassPrograms.h"
#include "targets/FieldTargets.h"

namespace fx {

// Into fields.mask: (coverage, 0, 0, premultiplied luma), drawn by the mode's variant once it is
// ready. maskMode is a MaskMode.
void RunMaskPass(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                 const FieldPicture& picture, float maskMode, float lumaKey);

// fields.mask through maskScratch back into fields.mask: g and b become the small and the large
// blur of r.
void RunMaskBlur(const PassContext& context, PassPrograms& programs, FieldTargets& fields);

// fields.mask blended into the mask field's next target, which becomes the newest.
void RunMaskStabiliser(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                       float blendFloor);

} // namespace fx
