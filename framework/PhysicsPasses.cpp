/*
 * Advances the physics fields by one step and derives the inertia field from the result. Each step
 * draws twice, velocity then field, into the older half of a ping-pong pair. The prefilter has to
 * run after the step to see this frame's field.
 */
#include "PhysicsPasses.h"

namespace fx {

void RunPhysics(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                float step, float inertia) {
    PhysicsTargets& physics = fields.physics;
    const int next = physics.cursor.Next();
    const auto stage = [&](const ffglex::OffscreenTarget& into, float stageIndex) {
        DrawPass(context, into, programs.physics,
                 {{{"fieldTex", 0}, fields.maskField.Newest().ColourTexture()},
                  {{"physTex", 1}, physics.NewestField().ColourTexture()},
                  {{"physVTex", 2}, physics.NewestVelocity().ColourTexture()}},
                 [&](ffglex::GpuProgram& program) {
                     program.SetUniform2f("fieldTexel", 1.0f / static_cast<float>(fields.Width()),
                                          1.0f / static_cast<float>(fields.Height()));
                     program.SetUniform1f("dt", step);
                     program.SetUniform1f("warm", physics.cursor.Warm());
                     program.SetUniform1f("inertia", inertia);
                     program.SetUniform1f("stage", stageIndex);
                 });
    };
    // Both stages read the previous field and velocity, because the cursor has not moved yet.
    // Flipping between them would make the second stage draw into a texture it also samples.
    stage(physics.velocity[next], 0.0f);
    stage(physics.field[next], 1.0f);
    physics.cursor.Flip();
    // Counted down after both draws, so the two stages get the same warm value.
    physics.cursor.CountDown();
}

void RunInertiaPrefilter(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                         float aspect) {
    DrawPass(context, fields.inertiaField, programs.inertia,
             {{{"physTex", 0}, fields.physics.NewestField().ColourTexture()}},
             [&](ffglex::GpuProgram& program) { program.SetUniform1f("aspYX", aspect); });
}

} // namespace fx
