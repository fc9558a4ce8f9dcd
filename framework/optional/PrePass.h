// The pre-pass of an effect that computes a smooth, expensive part once per frame at a reduced
// size: the effect's fxPre drawn into a float target that the state and effect passes read as
// preTex. A fixed size takes 32-bit floats, a scaled one 16-bit.
#pragma once

#include "OffscreenTarget.h"
#include "frame/FrameGeometry.h"
#include "optional/SiblingPassInputs.h"
#include "passes/PassDraw.h"
#include "passes/ScopedSamplers.h"

namespace fx {

class PrePass {
public:
    // renderSize is the size the effect pass renders at, which the pre program sees as its
    // resolution.
    void Run(const PassContext& context, ffglex::GpuProgram& program,
             const SiblingPassInputs& inputs, Size size, bool fixedSize, Size renderSize);
    // preTex on its unit and preTexel; nothing when there is no pre-pass result.
    void BindResult(ScopedSamplers& samplers, ffglex::GpuProgram& reader) const;
    // 0 when there is no pre-pass result.
    GLuint ResultTexture() const { return size.width > 0 ? target.ColourTexture() : 0; }
    // preTexel, when there is a result.
    void SetResultTexel(ffglex::GpuProgram& reader) const;
    void Release();

private:
    ffglex::OffscreenTarget target;
    Size size;
};

} // namespace fx
