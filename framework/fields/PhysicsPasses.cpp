/*
 * Advances the body's velocity and spring state by one step from two successive mask fields, then
 * filters the resulting displacement. The mask stabiliser must have flipped its pair first, and
 * the prefilter belongs after the physics step, as it reads whichever physics field is newest.
 */
#include "PhysicsPasses.h"

#include "ScopedBindings.h"

namespace fx {

// Drawing into a texture changes only its base level, so the smaller levels stay out of date until
// they are generated again. Both fields of the pair are covered because the physics pass samples
// levels of both.
void MakeMaskFieldMipmaps(FieldTargets& fields) {
    for (const ffglex::OffscreenTarget* field :
         {&fields.maskField.Newest(), &fields.maskField.Next()}) {
        ffglex::Scoped2DTextureBinding binding(field->ColourTexture());
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

void RunPhysics(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                float step, float inertia) {
    PhysicsTargets& physics = fields.physics;
    // Taken before the flip, so it indexes the state to overwrite while NewestField() and
    // NewestVelocity() still give the state to read.
    const int next = physics.cursor.Next();
    // The mask stabiliser has just flipped its pair: Next() holds the previous frame's field.
    const GLuint fieldNow = fields.maskField.Newest().ColourTexture();
    const GLuint fieldBefore = fields.maskField.Next().ColourTexture();
    // Has to precede the draw, which would otherwise sample coarse levels left from an earlier
    // picture.
    MakeMaskFieldMipmaps(fields);
    // Each mask field is bound twice below, plainly on units 0 and 3 and with this sampler on
    // units 4 and 5. A sampler object overrides the texture's own filtering on its unit alone, so
    // one texture can be read both ways in a single draw.
    const GLuint mipmaps = fields.mipmapSampler.SamplerId();
    // Stage 1 into both targets: the flow estimate, the costliest sum of the frame, runs once.
    DrawPass(context, PassTarget(physics.both[next].Framebuffer(), fields.Width(), fields.Height()),
             programs.physics,
             {{{"fieldTex", 0}, fieldNow},
              {{"physTex", 1}, physics.NewestField().ColourTexture()},
              {{"physVTex", 2}, physics.NewestVelocity().ColourTexture()},
              {{"fieldBeforeTex", 3}, fieldBefore},
              {{"fieldLevels", 4}, fieldNow, mipmaps},
              {{"fieldBeforeLevels", 5}, fieldBefore, mipmaps}},
             [&](ffglex::GpuProgram& program) {
                 program.SetUniform2f("fieldTexel", 1.0f / static_cast<float>(fields.Width()),
                                      1.0f / static_cast<float>(fields.Height()));
                 program.SetUniform1f("dt", step);
                 program.SetUniform1f("warm", physics.cursor.Warm());
                 program.SetUniform1f("inertia", inertia);
                 program.SetUniform1f("stage", 1.0f);
             });
    // Makes the field and the velocity just written the newest together, since one cursor serves
    // both.
    physics.cursor.Flip();
    physics.cursor.CountDown();
}

void RunInertiaPrefilter(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                         float aspect) {
    // The result goes to a target of its own, leaving the unfiltered displacement intact as the
    // next physics step's input. For a 1920 x 1080 viewport aspYX is 0.5625.
    DrawPass(context, fields.inertiaField, programs.inertia,
             {{{"physTex", 0}, fields.physics.NewestField().ColourTexture()}},
             [&](ffglex::GpuProgram& program) { program.SetUniform1f("aspYX", aspect); });
}

} // namespace fx
