#include "Effect.h"

#include "InputTextures.h"
#include "ScopedBindings.h"
#include "ToolkitGlsl.h"

namespace ffglqs {

Effect::Effect(bool topLeftOrientationSupported) : Plugin(topLeftOrientationSupported) {
    minInputs = 1;
    maxInputs = 1;
    AppendFragmentHeader(glsl::effect_fragment_inputs);
    SetVertexSource(glsl::effect_vertex);
}

FFResult Effect::RenderFrame(const ProcessOpenGLStruct& request) {
    const FFGLTextureStruct* input = InputTexture(request, 0);
    if (input == nullptr)
        return FF_FAIL;
    // Declared in this order so that the texture is unbound on unit 0, then unit 0 is active,
    // then the program is unbound, also when something throws.
    ffglex::ScopedProgramUse programUse(Program().ProgramId());
    ffglex::ScopedTextureUnit unit(0);
    ffglex::Scoped2DTextureBinding texture(input->Handle);
    Program().SetUniform1i("inputTexture", 0);
    const UVScale maxUV = MaxUV(*input);
    Program().SetUniform2f("maxUV", maxUV.u, maxUV.v);
    Quad().Draw();
    return FF_SUCCESS;
}

} // namespace ffglqs
