/*
 * Sets the frame uniforms of a sibling pass, the settings after the plugin's upload so that their
 * range-checked values are the ones that remain.
 */
#include "SiblingPassInputs.h"

namespace fx {

void SetSiblingUniforms(const SiblingPassInputs& inputs, ffglex::GpuProgram& program) {
    inputs.plugin.UploadFrameUniforms(program);
    inputs.settings.UploadUniforms(program);
    program.SetUniform2f("maxUV", inputs.picture.maxU, inputs.picture.maxV);
    program.SetTexelSize("fieldTexel", inputs.fieldWidth, inputs.fieldHeight);
    program.SetUniform1f("beatClock", inputs.beatClock);
}

} // namespace fx
