/*
 * Draws the pre program into a float target and offers the result to later passes as a texture
 * with its texel size. The stored size doubles as the sign that a result exists: at 0 x 0,
 * BindResult and SetResultTexel do nothing.
 */
#include "PrePass.h"

#include "passes/EffectTextureUnits.h"

namespace fx {

void PrePass::Run(const PassContext& context, ffglex::GpuProgram& program,
                  const SiblingPassInputs& inputs, Size wanted, bool fixedSize, Size renderSize) {
    if (!target.IsCreated() || size.width != wanted.width || size.height != wanted.height) {
        target.Release();
        // Cleared before Create, so that a failure leaves no result to bind and the next Run tries
        // again.
        size = Size{};
        // Fixed sizes hold exact values, scaled ones smooth pictures.
        if (!target.Create(wanted.width, wanted.height, fixedSize ? GL_RGBA32F : GL_RGBA16F))
            return;
        size = wanted;
    }
    DrawPass(context, target, program,
             {{unit::Input, inputs.picture.texture},
              {unit::MaskField, inputs.maskField},
              {unit::MotionField, inputs.motionField},
              {unit::PhysField, inputs.physField}},
             [&](ffglex::GpuProgram& pre) {
                 SetSiblingUniforms(inputs, pre);
                 // The effect pass's render size, not the target's; the target's own size reaches
                 // the program through preTexel.
                 pre.SetUniform2f("resolution", static_cast<float>(renderSize.width),
                                  static_cast<float>(renderSize.height));
                 SetResultTexel(pre);
             });
}

void PrePass::BindResult(ScopedSamplers& samplers, ffglex::GpuProgram& reader) const {
    if (size.width == 0)
        return;
    samplers.Bind(unit::Pre, target.ColourTexture());
    SetResultTexel(reader);
}

void PrePass::SetResultTexel(ffglex::GpuProgram& reader) const {
    if (size.width == 0)
        return;
    reader.SetTexelSize("preTexel", size.width, size.height);
}

void PrePass::Release() {
    target.Release();
    size = Size{};
}

} // namespace fx
