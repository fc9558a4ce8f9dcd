/*
 * Draws one quad from two input pictures, the destination on texture unit 0 and the source on unit
 * 1. The constructor sets up the shader text and the mixVal parameter, and RenderFrame binds, sets
 * uniforms and draws.
 */
#include "Mixer.h"

#include "InputTextures.h"
#include "ScopedBindings.h"
#include "ToolkitGlsl.h"

namespace ffglqs {

Mixer::Mixer(bool topLeftOrientationSupported) : Plugin(topLeftOrientationSupported) {
    minInputs = 2;
    maxInputs = 2;
    AppendFragmentHeader(glsl::mixer_fragment_inputs);
    SetVertexSource(glsl::mixer_vertex);
    AddParam(Param::Make("mixVal", 0.0f));
}

FFResult Mixer::RenderFrame(const ProcessOpenGLStruct& request) {
    const FFGLTextureStruct* destination = InputTexture(request, 0);
    const FFGLTextureStruct* source = InputTexture(request, 1);
    // Tested before any GL state changes, so a failure leaves nothing to undo.
    if (destination == nullptr || source == nullptr)
        return FF_FAIL;
    // Undone in reverse: unit 1 unbound, unit 0 active and unbound, unit 0 active, no program.
    ffglex::ScopedProgramUse programUse(Program().ProgramId());
    ffglex::ScopedTextureUnit destinationUnit(0);
    ffglex::Scoped2DTextureBinding destinationTexture(destination->Handle);
    ffglex::ScopedTextureUnit sourceUnit(1);
    ffglex::Scoped2DTextureBinding sourceTexture(source->Handle);

    const UVScale destinationScale = MaxUV(*destination);
    const UVScale sourceScale = MaxUV(*source);
    // Uniforms go to the program in use, so this must follow programUse. The value is the texture
    // unit's number, not the texture's handle.
    Program().SetUniform1i("textureDest", 0);
    Program().SetUniform2f("maxUVDest", destinationScale.u, destinationScale.v);
    Program().SetUniform1i("textureSrc", 1);
    Program().SetUniform2f("maxUVSrc", sourceScale.u, sourceScale.v);
    Quad().Draw();
    return FF_SUCCESS;
}

} // namespace ffglqs
