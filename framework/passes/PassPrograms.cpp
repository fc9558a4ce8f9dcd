/*
 * Builds and releases the framework's shader programs, making several of them from one source text
 * by adding switches. BuildForFrames compiles its set in one go, EnsureReveal and EnsureBlit
 * compile theirs when first asked, and Release drops them all together with the variants, so that
 * either path can start over.
 */
#include "PassPrograms.h"

#include "FrameworkShaders.h"
#include "passes/PinnedUniform.h"

#include <string>
#include <utility>

namespace fx {

namespace {

bool BuildPass(ffglex::GpuProgram& program, std::string_view fragment) {
    return program.Build(shaders::pass_vertex, fragment);
}

// A nonzero program id means the program is built. The failed flag keeps a broken source from
// being compiled again on every call.
bool EnsureOnFirstUse(ffglex::GpuProgram& program, std::string_view fragment, bool& failed) {
    if (program.ProgramId() != 0)
        return true;
    if (failed)
        return false;
    failed = !BuildPass(program, fragment);
    return !failed;
}

// Without switches the text is the wide blur. Each switch goes in right below the first line, so
// with both, FX_STABILISE ends up above FX_NARROW.
std::string BlurText(bool wide, bool stabilise) {
    std::string text(shaders::pass_blur);
    if (!wide)
        text = DefineSwitch(std::move(text), "FX_NARROW");
    return stabilise ? DefineSwitch(std::move(text), "FX_STABILISE") : text;
}

} // namespace

// The two sets differ only in the motion flag, and each has its own budget of four variants.
PassPrograms::PassPrograms()
    : maskVariants(ProgramVariantMode(), std::string(shaders::pass_vertex),
                   [](MaskMode mode) { return MaskPassShader(mode, false); }),
      maskMotionVariants(ProgramVariantMode(), std::string(shaders::pass_vertex),
                         [](MaskMode mode) { return MaskPassShader(mode, true); }) {}

// An option that is not chosen counts as success, so the chain goes on past it. After a failure,
// the programs already built stay until Release.
bool PassPrograms::BuildForFrames(const FrameProgramChoice& choice) {
    return BuildPass(mask, shaders::pass_mask) &&
           (!choice.motion || BuildPass(maskMotion, MaskPassText(true))) &&
           BuildPass(blur, BlurText(true, false)) &&
           BuildPass(blurStabiliser, BlurText(true, true)) &&
           BuildPass(narrowBlur, BlurText(false, false)) &&
           BuildPass(narrowBlurStabiliser, BlurText(false, true)) &&
           (choice.stateFragment.empty() ||
            state.Build(choice.siblingVertex, choice.stateFragment)) &&
           (choice.preFragment.empty() || pre.Build(choice.siblingVertex, choice.preFragment)) &&
           (!choice.history || BuildPass(copy, shaders::pass_copy)) &&
           BuildPass(signal, shaders::pass_signal) && BuildPass(flow, shaders::pass_flow) &&
           BuildPass(flowTensor, DefineSwitch(std::string(shaders::pass_flow), "FX_BODY_TENSOR")) &&
           BuildPass(physics, shaders::pass_physics) &&
           BuildPass(inputStabiliser, shaders::pass_input_stabiliser) &&
           (!choice.inertia ||
            (BuildPass(inertia, shaders::pass_inertia_prefilter) &&
             BuildPass(inertiaFinish,
                       DefineSwitch(std::string(shaders::pass_inertia_prefilter), "FX_FINISH"))));
}

bool PassPrograms::EnsureReveal() {
    return EnsureOnFirstUse(reveal, shaders::pass_motion_reveal, revealFailed);
}

bool PassPrograms::EnsureBlit() {
    return EnsureOnFirstUse(blit, shaders::pass_blit, blitFailed);
}

void PassPrograms::Release() {
    // Listed by hand: a program added to the class must be added here too, or Release skips it.
    for (ffglex::GpuProgram* program :
         {&mask, &maskMotion, &blur, &blurStabiliser, &narrowBlur, &narrowBlurStabiliser, &state,
          &pre, &copy, &signal, &flow, &flowTensor, &physics, &inputStabiliser, &inertia,
          &inertiaFinish, &reveal, &blit})
        program->Release();
    maskVariants.Release();
    maskMotionVariants.Release();
    revealFailed = false;
    blitFailed = false;
}

} // namespace fx
