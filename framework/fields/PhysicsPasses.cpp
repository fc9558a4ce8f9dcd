/*
 * Advances the body's velocity and spring by one step, then low-passes the new displacement.
 * RunPhysics needs this frame's mask field and flow sums, and flips its pair at the end.
 * RunInertiaPrefilter comes after it, because it reads the newest field and would otherwise filter
 * the previous frame's displacement.
 */
#include "PhysicsPasses.h"

namespace fx {

void RunPhysics(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                float step, float inertia) {
    PhysicsTargets& physics = fields.physics;
    // Field and velocity are written together through one framebuffer at the next index, while the
    // newest pair of textures is read as the previous state.
    const int next = physics.cursor.Next();
    const int bodyLevel = FieldTargets::BodyLevel;
    // The mask stabiliser has just flipped its pair: Next() holds the previous frame's field.
    DrawPass(context,
             PassTarget(physics.both[next].Framebuffer(), fields.LevelWidth(bodyLevel),
                        fields.LevelHeight(bodyLevel)),
             programs.physics,
             {{{"fieldTex", 0}, fields.maskField.Newest().ColourTexture()},
              {{"fieldBeforeTex", 1}, fields.maskField.Next().ColourTexture()},
              {{"tensorTex", 2}, fields.flow.bodyTensor[0].ColourTexture()},
              {{"tensorRightTex", 3}, fields.flow.bodyTensor[1].ColourTexture()},
              {{"physTex", 4}, physics.NewestField().ColourTexture()},
              {{"physVTex", 5}, physics.NewestVelocity().ColourTexture()}},
             [&](ffglex::GpuProgram& program) {
                 program.SetTexelSize("texel", fields.LevelWidth(bodyLevel),
                                      fields.LevelHeight(bodyLevel));
                 program.SetUniform1f("dt", step);
                 program.SetUniform1f("warm", physics.cursor.Warm());
                 program.SetUniform1f("inertia", inertia);
             });
    // The flip publishes the new state only after the draw has read the old one; the warm-up count
    // drops after Warm() has been passed on.
    physics.cursor.Flip();
    physics.cursor.CountDown();
}

void RunInertiaPrefilter(const PassContext& context, PassPrograms& programs, FieldTargets& fields) {
    // Sigma is the picture's height: 1 in uv along y, height / width along x.
    const float aspect = static_cast<float>(fields.Height()) / static_cast<float>(fields.Width());
    // The horizontal half, as sigma is zero along y; it weighs in the mask field along with the
    // displacement.
    DrawPass(context, fields.inertiaSums, programs.inertia,
             {{{"physTex", 0}, fields.physics.NewestField().ColourTexture()},
              {{"fieldTex", 1}, fields.maskField.Newest().ColourTexture()}},
             [&](ffglex::GpuProgram& program) { program.SetUniform2f("sigma", aspect, 0.0f); });
    // The vertical half works on the sums just written, so it needs neither the physics nor the
    // mask texture.
    DrawPass(context, fields.inertiaField, programs.inertiaFinish,
             {{{"sumsTex", 0}, fields.inertiaSums.ColourTexture()}},
             [&](ffglex::GpuProgram& program) { program.SetUniform2f("sigma", 0.0f, 1.0f); });
}

} // namespace fx
