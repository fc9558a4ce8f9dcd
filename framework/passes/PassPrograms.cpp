/*
 * Compiles the framework's pass programs against one shared vertex shader, apart from the state
 * and pre programs, which come with their own. BuildForFrames reports a single result for its
 * whole set, while the Ensure methods compile late and remember a failure. Release drops the
 * programs and those failures together, after which both routes can start again.
 */
#include "PassPrograms.h"

#include "FrameworkShaders.h"

namespace fx {

namespace {

bool BuildPass(ffglex::GpuProgram& program, std::string_view fragment) {
    return program.Build(shaders::pass_vertex, fragment);
}

bool EnsureOnFirstUse(ffglex::GpuProgram& program, std::string_view fragment, bool& failed) {
    // An id of zero means not built yet, so once a build has succeeded later calls end here.
    if (program.ProgramId() != 0)
        return true;
    if (failed)
        return false;
    failed = !BuildPass(program, fragment);
    return !failed;
}

} // namespace

PassPrograms::PassPrograms()
    : maskVariants(ProgramVariantMode(), std::string(shaders::pass_vertex), MaskPassShader) {}

bool PassPrograms::BuildForFrames(const FrameProgramChoice& choice) {
    // An optional program that is not wanted makes its term true, so the chain moves on without
    // compiling it. The first failure ends the chain and leaves the programs before it built.
    return BuildPass(mask, shaders::pass_mask) && BuildPass(blur, shaders::pass_blur) &&
           (!choice.motion || BuildPass(motion, shaders::pass_motion_field)) &&
           (choice.stateFragment.empty() ||
            state.Build(choice.siblingVertex, choice.stateFragment)) &&
           (choice.preFragment.empty() || pre.Build(choice.siblingVertex, choice.preFragment)) &&
           (!choice.history || BuildPass(copy, shaders::pass_copy)) &&
           BuildPass(physics, shaders::pass_physics) &&
           BuildPass(inputStabiliser, shaders::pass_input_stabiliser) &&
           BuildPass(maskStabiliser, shaders::pass_mask_stabiliser) &&
           (!choice.inertia || BuildPass(inertia, shaders::pass_inertia_prefilter));
}

bool PassPrograms::EnsureReveal() {
    return EnsureOnFirstUse(reveal, shaders::pass_motion_reveal, revealFailed);
}

bool PassPrograms::EnsureBlit() {
    return EnsureOnFirstUse(blit, shaders::pass_blit, blitFailed);
}

void PassPrograms::Release() {
    for (ffglex::GpuProgram* program :
         {&mask, &blur, &motion, &state, &pre, &copy, &physics, &inputStabiliser, &maskStabiliser,
          &inertia, &reveal, &blit})
        program->Release();
    maskVariants.Release();
    revealFailed = false;
    blitFailed = false;
}

} // namespace fx
