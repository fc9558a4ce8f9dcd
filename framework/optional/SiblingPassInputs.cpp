#include "SiblingPassInputs.h"

namespace fx {

void SetSiblingUniforms(const SiblingPassInputs& inputs, ffglex::GpuProgram& program) {
    inputs.plugin.UploadFrameUniforms(program);
    inputs.settings.UploadUniforms(program);
    program.SetUniform2f("maxUV", inputs.picture.maxU, inputs.picture.maxV);
    program.SetUniform2f("fieldTexel", inputs.fieldTexelX, inputs.fieldTexelY);
    program.SetUniform1f("beatClock", inputs.beatClock);
}

} // namespace fx
