/*
 * Draws the subject's mask, and the motion field on request, then blurs the mask and smooths it
 * over time. RunMaskPass fills fields.mask, which RunMaskBlurAndStabiliser reads, so they run in
 * that order. Each history is a pair of targets: a draw reads the newest, writes the next and
 * flips afterwards, so that no target is read and written at once.
 */
#include "MaskFieldPasses.h"

#include <chrono>

namespace fx {

void RunMaskPass(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                 const FieldPicture& picture, MaskMode maskMode, float lumaKey,
                 const MotionStep* motion) {
    TargetPair& motionPair = fields.motionField;
    ProgramVariants<MaskMode>& variants =
        motion != nullptr ? programs.maskMotionVariants : programs.maskVariants;
    // A null variant means the mode's own program cannot be used this frame; the full program then
    // draws instead and picks the mode from the maskMode uniform.
    ffglex::GpuProgram* variant = variants.ForFrame(maskMode, std::chrono::steady_clock::now());
    ffglex::GpuProgram& program = variant != nullptr  ? *variant
                                  : motion != nullptr ? programs.maskMotion
                                                      : programs.mask;
    // The framebuffer is chosen by the motion pair's next index, so the draw never writes the
    // motion texture it reads as prevMotion.
    const PassTarget target =
        motion != nullptr ? PassTarget(fields.maskAndMotion[motionPair.cursor.Next()].Framebuffer(),
                                       fields.Width(), fields.Height())
                          : PassTarget(fields.mask);
    DrawPass(context, target, program,
             {{{"inputTexture", 0}, picture.texture},
              {{"prevMotion", 1}, motion != nullptr ? motionPair.Newest().ColourTexture() : 0u}},
             [&](ffglex::GpuProgram& drawn) {
                 drawn.SetUniform2f("maxUV", picture.maxU, picture.maxV);
                 drawn.SetTexelSize("fieldTexel", fields.Width(), fields.Height());
                 drawn.SetUniform1f("maskMode", static_cast<float>(maskMode));
                 drawn.SetUniform1f("lumaKey", lumaKey);
                 // These uniforms are set only for the motion programs, which are the ones chosen
                 // when motion is not null.
                 if (motion != nullptr) {
                     drawn.SetUniform1f("sens", motion->sensitivity);
                     drawn.SetUniform1f("decay", motion->retention);
                     drawn.SetUniform1f("warm", motionPair.cursor.Warm());
                 }
             });
    // Without motion the pair neither flips nor counts down, so its last field and warm-up state
    // wait for the next frame that asks for motion.
    if (motion != nullptr) {
        motionPair.cursor.Flip();
        motionPair.cursor.CountDown();
    }
}

void RunMaskBlurAndStabiliser(const PassContext& context, PassPrograms& programs,
                              FieldTargets& fields, float blendFloor, bool wide) {
    TargetPair& pair = fields.maskField;
    // First half of a separable blur: dir steps one texel along x, 1/480 on a 480-wide field, and
    // passIndex 0 marks the half.
    DrawPass(context, fields.maskScratch, wide ? programs.blur : programs.narrowBlur,
             {{{"src", 0}, fields.mask.ColourTexture()}}, [&](ffglex::GpuProgram& program) {
                 program.SetUniform2f("dir", 1.0f / static_cast<float>(fields.Width()), 0.0f);
                 program.SetUniform1f("passIndex", 0.0f);
             });
    // The vertical half and the smoothing over time share one draw, which saves a pass; prevTex is
    // the field of the previous run.
    DrawPass(context, pair.Next(), wide ? programs.blurStabiliser : programs.narrowBlurStabiliser,
             {{{"src", 0}, fields.maskScratch.ColourTexture()},
              {{"prevTex", 1}, pair.Newest().ColourTexture()}},
             [&](ffglex::GpuProgram& program) {
                 program.SetUniform2f("dir", 0.0f, 1.0f / static_cast<float>(fields.Height()));
                 program.SetUniform1f("passIndex", 1.0f);
                 program.SetUniform1f("amin", blendFloor);
                 program.SetUniform1f("warm", pair.cursor.Warm());
             });
    // Flipped after the draw, so later passes find this frame's field in Newest() and the previous
    // one in Next(), as RunPhysics expects.
    pair.cursor.Flip();
    pair.cursor.CountDown();
}

} // namespace fx
