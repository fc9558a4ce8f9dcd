/*
 * Advances a picture that feeds on itself: each iteration draws into the pair's next target while
 * sampling the newest, then flips the cursor, so the next iteration, BindResult and the next frame
 * read what was just drawn. A zero size means there is no state, and both Run and BindResult stop
 * on it. BindResult relies on an earlier Run for the size and time step it hands to the reader.
 */
#include "StatePasses.h"

#include "ScopedBindings.h"
#include "optional/OptionalPassRules.h"
#include "passes/EffectTextureUnits.h"

namespace fx {

bool StatePasses::Ensure(Size wanted) {
    if (targets.HasSize(wanted.width, wanted.height))
        return false;
    // Zeroed before the attempt, so a failed creation leaves (0, 0) and not the size of the old
    // targets.
    size = Size{};
    // Tried again with the next frame when either cannot be made.
    if (targets.Create(wanted.width, wanted.height, GL_RGBA16F))
        size = wanted;
    // Also true after a failure; Run then returns on the zero size before it would clear.
    return true;
}

void StatePasses::Clear(const PassContext& context) const {
    const GLfloat zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Both targets, so the first iteration reads zeros whichever one the cursor holds as newest.
    for (const ffglex::OffscreenTarget& target : targets.targets) {
        ffglex::ScopedFramebufferUse use(target.Framebuffer(), context.host);
        glClearBufferfv(GL_COLOR, 0, zero);
    }
}

void StatePasses::Run(const PassContext& context, ffglex::GpuProgram& program,
                      const SiblingPassInputs& inputs, const PrePass& pre, Size wanted,
                      int iterations, double hostTime, Size viewportSize) {
    const bool fresh = Ensure(wanted);
    const StateStep step = DecideStateStep(hostTime, lastTime, fresh);
    dt = step.dt;
    lastTime = hostTime;
    if (size.width == 0)
        return;
    if (step.reset)
        Clear(context);

    for (int iteration = 0; iteration < iterations; ++iteration) {
        DrawPass(context, targets.Next(), program,
                 {{unit::Input, inputs.picture.texture},
                  {unit::MaskField, inputs.maskField},
                  {unit::MotionField, inputs.motionField},
                  {unit::PhysField, inputs.physField},
                  {unit::Pre, pre.ResultTexture()},
                  {unit::State, targets.Newest().ColourTexture()}},
                 [&](ffglex::GpuProgram& state) {
                     SetSiblingUniforms(inputs, state);
                     state.SetUniform2f("resolution", static_cast<float>(viewportSize.width),
                                        static_cast<float>(viewportSize.height));
                     state.SetUniform1i("stateIter", iteration);
                     SetStateUniforms(state);
                     pre.SetResultTexel(state);
                 });
        // With two iterations, the first reads A and writes B, the second reads B and writes A.
        targets.cursor.Flip();
    }
}

void StatePasses::BindResult(ScopedSamplers& samplers, ffglex::GpuProgram& reader) const {
    if (size.width == 0)
        return;
    samplers.Bind(unit::State, targets.Newest().ColourTexture());
    SetStateUniforms(reader);
}

void StatePasses::SetStateUniforms(ffglex::GpuProgram& program) const {
    program.SetTexelSize("stateTexel", size.width, size.height);
    program.SetUniform1f("stateDt", dt);
}

void StatePasses::Release() {
    targets.Release();
    size = Size{};
    lastTime = -1.0;
}

} // namespace fx
