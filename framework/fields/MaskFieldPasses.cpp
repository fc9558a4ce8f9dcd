/*
 * Builds the mask field in three steps that share fields.mask: the mask pass fills it, the blur
 * rewrites it by way of maskScratch, and the stabiliser blends it with the newest field of the
 * maskField pair. They must run in that order within a frame, since each reads what the one before
 * left there.
 */
#include "MaskFieldPasses.h"

#include <chrono>

namespace fx {

namespace {

void SetFieldTexel(ffglex::GpuProgram& program, const FieldTargets& fields) {
    program.SetUniform2f("fieldTexel", 1.0f / static_cast<float>(fields.Width()),
                         1.0f / static_cast<float>(fields.Height()));
}

} // namespace

void RunMaskPass(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                 const FieldPicture& picture, float maskMode, float lumaKey) {
    // Null while there is no variant to use; the full program then draws the same mode from its
    // maskMode uniform, so the frame still gets its mask.
    ffglex::GpuProgram* variant =
        programs.maskVariants.ForFrame(MaskModeFor(maskMode), std::chrono::steady_clock::now());
    DrawPass(context, fields.mask, variant != nullptr ? *variant : programs.mask,
             {{{"inputTexture", 0}, picture.texture}}, [&](ffglex::GpuProgram& program) {
                 program.SetUniform2f("maxUV", picture.maxU, picture.maxV);
                 SetFieldTexel(program, fields);
                 program.SetUniform1f("maskMode", maskMode);
                 program.SetUniform1f("lumaKey", lumaKey);
             });
}

void RunMaskBlur(const PassContext& context, PassPrograms& programs, FieldTargets& fields) {
    // One program serves both directions: dir is the step between neighbouring texels along one
    // axis, and passIndex tells the shader which of the two passes it is in.
    const auto blur = [&](const ffglex::OffscreenTarget& from, const ffglex::OffscreenTarget& into,
                          float dirX, float dirY, float passIndex) {
        DrawPass(context, into, programs.blur, {{{"src", 0}, from.ColourTexture()}},
                 [&](ffglex::GpuProgram& program) {
                     program.SetUniform2f("dir", dirX, dirY);
                     program.SetUniform1f("passIndex", passIndex);
                 });
    };
    // Across first, then down. On a field 480 wide, dir is (1/480, 0) here. The detour through
    // maskScratch is needed because a pass cannot sample the texture it is drawing into.
    blur(fields.mask, fields.maskScratch, 1.0f / static_cast<float>(fields.Width()), 0.0f, 0.0f);
    blur(fields.maskScratch, fields.mask, 0.0f, 1.0f / static_cast<float>(fields.Height()), 1.0f);
}

void RunMaskStabiliser(const PassContext& context, PassPrograms& programs, FieldTargets& fields,
                       float blendFloor) {
    TargetPair& pair = fields.maskField;
    DrawPass(context, pair.Next(), programs.maskStabiliser,
             {{{"curTex", 0}, fields.mask.ColourTexture()},
              {{"prevTex", 1}, pair.Newest().ColourTexture()}},
             [&](ffglex::GpuProgram& program) {
                 program.SetUniform1f("amin", blendFloor);
                 program.SetUniform1f("warm", pair.cursor.Warm());
             });
    // Only after the draw: Warm() above has to describe the history as it was read, and flipping
    // earlier would make the pass read the older field and overwrite the newest.
    pair.cursor.Flip();
    pair.cursor.CountDown();
}

} // namespace fx
