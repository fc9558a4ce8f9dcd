// The memory of an effect that keeps a state picture from frame to frame: a 16-bit float
// ping-pong pair that the effect's fxState updates one or more times per frame, each pass reading
// the one before. It starts from zero when it is made, after a pause of more than a second and
// when time goes back.
#pragma once

#include "frame/FrameGeometry.h"
#include "optional/PrePass.h"
#include "optional/SiblingPassInputs.h"
#include "passes/PassDraw.h"
#include "passes/ScopedSamplers.h"
#include "targets/TargetPair.h"

namespace fx {

class StatePasses {
public:
    // viewportSize is the host's viewport, which the state program sees as its resolution.
    void Run(const PassContext& context, ffglex::GpuProgram& program,
             const SiblingPassInputs& inputs, const PrePass& pre, Size size, int iterations,
             double hostTime, Size viewportSize);
    // The newest state as stateTex, with stateTexel and stateDt; nothing when there is no state.
    void BindResult(ScopedSamplers& samplers, ffglex::GpuProgram& reader) const;
    void Release();

    // (0, 0) when no state is available.
    Size StateSize() const { return size; }

private:
    // True when the targets were made anew.
    bool Ensure(Size wanted);
    void Clear(const PassContext& context) const;
    void SetStateUniforms(ffglex::GpuProgram& program) const;

    TargetPair targets;
    Size size;
    double lastTime = -1.0;
    float dt = 1.0f / 60.0f;
};

} // namespace fx
