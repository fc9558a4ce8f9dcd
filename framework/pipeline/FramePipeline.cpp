// A frame runs the stages stab, fields, hist, pre, state, main, then blit or debris, in that
// order. Every pass binds its target through a framebuffer scope that brings back the host's
// bindings, and every texture unit a pass binds is unbound after it; the host's viewport is
// restored after each stage that changed it. Blending, depth, stencil, scissor and colour masks
// are never touched.
#include "FramePipeline.h"

#include "FXBase.h"
#include "InputTextures.h"
#include "ScopedBindings.h"
#include "fields/FlowPasses.h"
#include "fields/InputStabiliser.h"
#include "fields/MaskFieldPasses.h"
#include "fields/MotionPasses.h"
#include "fields/PhysicsPasses.h"
#include "optional/OptionalPassRules.h"
#include "passes/ScopedSamplers.h"
#include "perf/PassTimer.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

// Picks one side of the stabiliser's targets. The clamp keeps the side at least 1 and at most
// 2^30, so the cast to int cannot overflow. With reduced set, an input side of 1920 and a render
// side of 960 give 960, while an input side of 640 stays 640, since the picture is never enlarged
// here; without it the render side is ignored.
int StabiliserSide(uint32_t hardwareSide, int renderSide, bool reduced) {
    const int side = static_cast<int>(std::clamp<uint32_t>(hardwareSide, 1, 1u << 30));
    return reduced ? std::min(side, renderSide) : side;
}

} // namespace

namespace fx {

// The lambda names the constructor's parameters, not the members, so it holds references to the
// effect and the configuration themselves and needs no pointer to the pipeline. It runs again for
// each variant built later, long after construction, which is one reason both must outlive this
// object.
FramePipeline::FramePipeline(FXBase& effect, const EffectConfig& config,
                             const char (&pluginName)[16])
    : effect(effect), config(config),
      effectVariants(ProgramVariantMode(), effect.VertexSource(),
                     [&effect, &config](const EffectFeatureSet& features) {
                         return ffglqs::AssembleFragmentSource(
                             effect, AssembleEffectBody(config.effectSource, config.shaderSwitches,
                                                        FrameworkShaderLibrary(), features));
                     }),
      perfMonitor(pluginName) {
    settingsReader.Resolve(effect);
}

// A service that is switched off passes an empty fragment source. The blit and the reveal programs
// have no entry in the choice; EnsureBlit and EnsureReveal ask for them at the point of use.
FFResult FramePipeline::InitialiseGL() {
    // The pre and state bodies go through the toolkit's template, like the effect's own.
    const std::string stateFragment =
        config.stateEnabled ? ffglqs::AssembleFragmentSource(effect, config.stateSource)
                            : std::string();
    const std::string preFragment = config.preEnabled
                                        ? ffglqs::AssembleFragmentSource(effect, config.preSource)
                                        : std::string();
    FrameProgramChoice choice;
    choice.motion = config.motionFieldEnabled;
    choice.inertia = config.genericInertia;
    choice.history = config.historyCount > 0;
    choice.siblingVertex = effect.VertexSource();
    choice.stateFragment = stateFragment;
    choice.preFragment = preFragment;
    return passPrograms.BuildForFrames(choice) ? FF_SUCCESS : FF_FAIL;
}

// Clearing the flags matters as much as releasing the targets: with stabActive false and
// fieldsDrawn empty, the next frame restarts the warm-up of whatever it draws. The physics clock
// needs no reset here, because the next Ensure finds no targets, reports Remade, and Render then
// restarts the clock.
void FramePipeline::ReleaseGL() {
    passPrograms.Release();
    effectVariants.Release();
    fieldTargets.Release();
    stabTargets.Release();
    revealTargets.Release();
    scaledTarget.Release();
    debris.Release();
    history.Release();
    prePass.Release();
    statePasses.Release();
    perfMonitor.ReleaseGL();
    stabActive = false;
    revealActive = false;
    fieldsDrawn = {};
}

// Settles everything the stages share in one Frame, then runs them in a fixed order. Both failing
// exits come before the host's bindings are read and before any pass draws; from there on, an
// optional part that cannot get its target or program is left out and the frame still succeeds.
FFResult FramePipeline::Render(const ProcessOpenGLStruct& request) {
    const FFGLTextureStruct* input = ffglqs::InputTexture(request, 0);
    if (input == nullptr)
        return FF_FAIL;

    const int fieldHeight = FieldHeight(effect.viewport.width, effect.viewport.height);
    switch (fieldTargets.Ensure(FieldWidth, fieldHeight, config.motionFieldEnabled,
                                config.genericInertia)) {
    case FieldTargets::Outcome::Failed:
        return FF_FAIL;
    case FieldTargets::Outcome::Remade:
        // Remade motion and physics fields begin from zero, so the clock that drives them starts
        // over with them.
        physicsClock.Restart();
        break;
    case FieldTargets::Outcome::Kept:
        break;
    }

    // The host's effect.viewport and framebuffers, read once: no pass asks GL for state again.
    Frame frame{PassContext{effect.Quad(), ffglex::FramebufferBindings::Current()},
                settingsReader.Read()};
    glGetIntegerv(GL_VIEWPORT, frame.hostViewport.data());
    perfMonitor.FrameBegin();
    // Elements 2 and 3 are the viewport's width and height. The offset in 0 and 1 plays no part in
    // any size, but has to survive for RestoreHostViewport.
    const int hostWidth = frame.hostViewport[2];
    const int hostHeight = frame.hostViewport[3];
    frame.renderScale = RenderScale(frame.settings.renderScale, hostWidth, hostHeight);
    frame.renderSize = RenderSize(hostWidth, hostHeight, frame.renderScale);
    // Step still holds the previous frame's value here: Advance runs only in the fields stage, and
    // the stab stage needs the floor before that.
    frame.blendFloor = StabiliserBlendFloor(frame.settings.edgeSmooth, physicsClock.Step());
    const ffglqs::UVScale maxUV = ffglqs::MaxUV(*input);
    frame.picture = FieldPicture{input->Handle, maxUV.u, maxUV.v};

    // The effect's program and the debris are chosen first: what they read decides which fields
    // are drawn. With nothing pinned a variant would be the full program again.
    const EffectFeatureSet features = EffectFeaturesFor(frame.settings, config.shaderSwitches);
    ffglex::GpuProgram* variant =
        features == EffectFeatureSet{}
            ? nullptr
            : effectVariants.ForFrame(features, std::chrono::steady_clock::now());
    // The same program must go to FieldsRead and to DrawEffectPass. A variant may lack samplers
    // that the full program has, so deciding the fields from one and drawing with the other could
    // leave a field stale that the draw reads.
    ffglex::GpuProgram& effectProgram = variant != nullptr ? *variant : effect.Program();
    const DebrisMaterial* material =
        DebrisMaterialFor(frame.settings.material, config.autoMaterial);
    // The order of the tests matters: the debris is asked for its targets only when a material and
    // a visible amount call for them. If Ensure fails, the frame is drawn without debris, through
    // the same path as when it is switched off.
    const bool withDebris = material != nullptr && frame.settings.debris > 0.001f &&
                            debris.Ensure(frame.renderSize.width, frame.renderSize.height);
    frame.fields = FieldsRead(frame.settings, effectProgram, withDebris);

    PassTimeBegin(PassStage::Stab);
    // Comes first because it may swap frame.picture for the stabilised texture, and the mask, the
    // history, the pre and state passes and the effect itself all sample that picture.
    RunStabStage(frame, *input);
    PassTimeBegin(PassStage::Fields);
    RunFieldsStage(frame);
    // A stage that does not run starts no timing of its own, so that it reads 0.
    RunHistStage(frame);
    RunPreStage(frame);
    // Follows the pre stage because the state passes are handed prePass, and follows the fields
    // because their textures are among its inputs.
    RunStateStage(frame);

    PassTimeBegin(PassStage::Main);
    // The effect pass draws into the debris layer when debris runs (its pass also brings the
    // picture to full size), else into the reduced-size target when the scale asks for one.
    const ffglex::OffscreenTarget* reduced = nullptr;
    // The 0.999 margin treats a scale that is 1 but for rounding as full size. The blit program is
    // checked before a target is acquired, so none is taken without a way to bring it to the host.
    // If either is refused, reduced stays null and the effect draws straight into the host's
    // framebuffer.
    if (!withDebris && frame.renderScale < 0.999f && passPrograms.EnsureBlit() &&
        scaledTarget.Acquire(frame.renderSize.width, frame.renderSize.height))
        reduced = scaledTarget.Target();
    DrawEffectPass(frame, withDebris ? &debris.Layer() : reduced, effectProgram,
                   variant != nullptr);
    if (reduced != nullptr) {
        PassTimeBegin(PassStage::Blit);
        BlitToHost(frame, *reduced);
    }
    if (withDebris) {
        PassTimeBegin(PassStage::Debris);
        // The dereference holds because withDebris can only be true when material is not null.
        RunDebris(frame, *material);
    }

    PassTimesFrameEnd();
    perfMonitor.FrameEnd(hostWidth, hostHeight, frame.renderScale);
    return FF_SUCCESS;
}

// Leaves frame.picture as the host's input unless one of two needs is met. A person scope with
// edgeSmooth at 0.5 runs the stage; a full frame scope with the same value does not, unless the
// motion reveal asks for it.
void FramePipeline::RunStabStage(Frame& frame, const FFGLTextureStruct& input) {
    const FrameSettings& settings = frame.settings;
    const bool reveal = config.ownsMotionParams && settings.motionMode == MotionMode::Motion &&
                        settings.motion > 0.001f;
    const bool person = settings.scope == Scope::Person;
    if (!(person && settings.edgeSmooth > 0.001f) && !reveal) {
        stabActive = false;
        revealActive = false;
        return;
    }
    // Resuming after a pause: whatever the targets hold is stale.
    if (!stabActive) {
        stabTargets.cursor.RestartWarmup();
        revealTargets.cursor.RestartWarmup();
    }
    // Covers the reveal being switched on while the stabiliser was already running: the
    // stabiliser's history is still good, only the reveal's is old.
    if (reveal && !revealActive)
        revealTargets.cursor.RestartWarmup();
    stabActive = true;
    revealActive = reveal;

    const bool reduced = frame.renderScale < 0.999f;
    const int width = StabiliserSide(input.HardwareWidth, frame.renderSize.width, reduced);
    const int height = StabiliserSide(input.HardwareHeight, frame.renderSize.height, reduced);
    if (!stabTargets.HasSize(width, height)) {
        // The reveal targets copy the stabiliser's size, so they go whenever that changes, and
        // RunRevealPass makes them again at the new size.
        revealTargets.Release();
        stabTargets.cursor.RestartWarmup();
        revealTargets.cursor.RestartWarmup();
        // On failure the later stages go on with the unstabilised input, since the picture is only
        // replaced after the stabiliser has drawn.
        if (!stabTargets.Create(width, height, GL_RGBA8))
            return;
    }
    RunInputStabiliser(frame.passes, passPrograms, stabTargets, input.Handle, frame.blendFloor);
    // Only the texture changes; maxU and maxV stay. The stabilised copy must therefore keep the
    // input's layout, any padding included, which is why its size comes from the hardware sides
    // and not from the visible ones.
    frame.picture.texture = stabTargets.Newest().ColourTexture();
    if (reveal)
        RunRevealPass(frame);
}

// Needs the stabiliser's pass of this frame to have run, as it reads that pair and takes its size
// from it. When the program or the targets cannot be had it simply returns, and the stabilised
// picture is still used.
void FramePipeline::RunRevealPass(Frame& frame) {
    if (!passPrograms.EnsureReveal())
        return;
    if (!revealTargets.Exists()) {
        revealTargets.cursor.RestartWarmup();
        if (!revealTargets.Create(stabTargets.Newest().Width(), stabTargets.Newest().Height(),
                                  GL_RGBA8))
            return;
    }
    RunMotionReveal(frame.passes, passPrograms, stabTargets, revealTargets,
                    RevealThreshold(frame.settings.motionSens),
                    TrailRetention(frame.settings.motionDecay, physicsClock.Step()));
}

// Works from the most dependent field back to the mask. With no debris, no inertia and programs
// that read only motionField, the result is motion and mask true, and physics, maskWide and
// inertia false, so the flow and physics passes are skipped.
FramePipeline::FieldUse FramePipeline::FieldsRead(const FrameSettings& settings,
                                                  ffglex::GpuProgram& effectProgram,
                                                  bool withDebris) {
    // A sampler the compiler left out of a program is one it never reads.
    const auto read = [&](const char* field) {
        // A location of -1 means the linked program has no such active uniform. The pre and state
        // programs are asked only when their service is on.
        return effectProgram.UniformLocation(field) >= 0 ||
               (config.preEnabled && passPrograms.pre.UniformLocation(field) >= 0) ||
               (config.stateEnabled && passPrograms.state.UniformLocation(field) >= 0);
    };
    FieldUse use;
    // The wrapper moves the picture only while Inertia is above 0.
    use.inertia = config.genericInertia && settings.inertia > 0.0f &&
                  effectProgram.UniformLocation("inertiaField") >= 0;
    // The inertia filter works on the physics' displacement, so wanting inertia pulls in the
    // physics even if no program samples physField itself.
    use.physics = use.inertia || withDebris || read("physField");
    use.motion = config.motionFieldEnabled && (withDebris || read("motionField"));
    use.maskWide = withDebris || read("maskField");
    // The physics tracks the mask field's signal.
    use.mask = use.physics || use.motion || use.maskWide;
    return use;
}

void FramePipeline::RunFieldsStage(const Frame& frame) {
    const FrameSettings& settings = frame.settings;
    const FieldUse& use = frame.fields;
    // What a field kept from before a pause is stale.
    if ((use.mask && !fieldsDrawn.mask) || (use.maskWide && !fieldsDrawn.maskWide))
        fieldTargets.maskField.cursor.RestartWarmup();
    if (use.motion && !fieldsDrawn.motion)
        fieldTargets.motionField.cursor.RestartWarmup();
    if (use.physics && !fieldsDrawn.physics)
        fieldTargets.physics.cursor.RestartWarmup();
    // Stored only after the comparisons above, which need the previous frame's value.
    fieldsDrawn = use;

    if (use.mask) {
        // The scope is tested first, so a full frame effect covers everything whatever its mask
        // source says.
        const MaskMode maskMode = settings.scope == Scope::FullFrame           ? MaskWholeFrame
                                  : settings.maskSource == MaskSource::LumaKey ? MaskFromLumaKey
                                                                               : MaskFromAlpha;
        // Uses the previous frame's step, as the clock advances further down.
        const MotionStep motion{settings.motionSens,
                                TrailRetention(settings.motionDecay, physicsClock.Step())};
        RunMaskPass(frame.passes, passPrograms, fieldTargets, frame.picture, maskMode,
                    settings.lumaKey, use.motion ? &motion : nullptr);
        // The floor is the least share of the new value, so 1.0 takes the new mask whole and turns
        // the smoothing over time off.
        RunMaskBlurAndStabiliser(frame.passes, passPrograms, fieldTargets,
                                 settings.edgeSmooth > 0.001f ? frame.blendFloor : 1.0f,
                                 use.maskWide);
    }

    // Advances in every rendered frame, even when no physics is drawn, because the stabilisers of
    // the next frame read the step too.
    const float step = physicsClock.Advance(effect.hostTime);
    if (use.physics) {
        // Each pass feeds the next: the pyramid gives the signal the flow is solved from, the flow
        // drives the physics, and the prefilter smooths the displacement the physics has just
        // written. Changing the order would make a pass read the previous frame's result.
        RunSignalPyramid(frame.passes, passPrograms, fieldTargets);
        RunFlow(frame.passes, passPrograms, fieldTargets, step);
        RunPhysics(frame.passes, passPrograms, fieldTargets, step, settings.inertia);
        if (use.inertia)
            RunInertiaPrefilter(frame.passes, passPrograms, fieldTargets);
    }

    // Restored before the hook, so the effect's own passes start from the host's viewport, also in
    // a frame where no field was drawn.
    RestoreHostViewport(frame);
    effect.OnBeforeEffectPasses();
}

void FramePipeline::RunHistStage(const Frame& frame) {
    if (config.historyCount <= 0)
        return;
    PassTimeBegin(PassStage::Hist);
    // An effect without a Delay setting keeps the interval fixed in its configuration; with one,
    // that interval is still passed along with the delay.
    const float interval = frame.settings.Declared(Setting::Delay)
                               ? HistoryInterval(frame.settings.delay, config.historyInterval)
                               : config.historyInterval;
    history.Capture(
        frame.passes, passPrograms.copy, frame.picture,
        ViewportShareSize(frame.hostViewport[2], frame.hostViewport[3], config.historyScale),
        config.historyCount, effect.hostTime, interval);
    RestoreHostViewport(frame);
}

void FramePipeline::RunPreStage(const Frame& frame) {
    if (!config.preEnabled)
        return;
    PassTimeBegin(PassStage::Pre);
    const Size size =
        PreSize(frame.hostViewport[3], frame.renderScale, frame.renderSize, config.pre);
    prePass.Run(frame.passes, passPrograms.pre, SiblingInputs(frame), size,
                config.pre.fixedWidth > 0, frame.renderSize);
    RestoreHostViewport(frame);
}

void FramePipeline::RunStateStage(const Frame& frame) {
    if (!config.stateEnabled)
        return;
    PassTimeBegin(PassStage::State);
    const Size viewportSize{frame.hostViewport[2], frame.hostViewport[3]};
    statePasses.Run(frame.passes, passPrograms.state, SiblingInputs(frame), prePass,
                    ViewportShareSize(viewportSize.width, viewportSize.height, config.stateScale),
                    config.stateIterations, effect.hostTime, viewportSize);
    RestoreHostViewport(frame);
}

// Call it only after the fields stage, since Newest is looked up here and would otherwise give
// last frame's textures. The motion texture is 0 when the field is switched off, because its
// targets are then not made. The bar counter is peeked at, not advanced: pre and state may both
// call this, and the single Advance of the frame belongs to DrawEffectPass. The values are given
// by position, so their order must follow SiblingPassInputs.
SiblingPassInputs FramePipeline::SiblingInputs(const Frame& frame) const {
    return SiblingPassInputs{
        effect,
        frame.settings,
        frame.picture,
        fieldTargets.maskField.Newest().ColourTexture(),
        config.motionFieldEnabled ? fieldTargets.motionField.Newest().ColourTexture() : 0u,
        fieldTargets.physics.NewestField().ColourTexture(),
        fieldTargets.Width(),
        fieldTargets.Height(),
        barCounter.Peek(effect.barPhase)};
}

void FramePipeline::DrawEffectPass(const Frame& frame, const ffglex::OffscreenTarget* target,
                                   ffglex::GpuProgram& program, bool variant) {
    // Lives until the function returns, so the draw below still goes into the target and the
    // host's framebuffer is back for the blit or debris. With no target it stays empty and the
    // host's binding is used as it is.
    std::optional<ffglex::ScopedFramebufferUse> offscreen;
    if (target != nullptr) {
        offscreen.emplace(target->Framebuffer(), frame.passes.host);
        // The viewport is left at this size on return: BlitToHost sets the host's again, and the
        // debris pass is handed it.
        glViewport(0, 0, target->Width(), target->Height());
        // Shared with other instances: its content from another use means nothing here.
        const GLfloat transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // This call takes its colour as an argument, so the host's glClearColor value is left
        // alone.
        glClearBufferfv(GL_COLOR, 0, transparent);
    }

    ffglex::ScopedProgramUse programUse(program.ProgramId());
    if (variant)
        effect.UploadFrameUniforms(program);
    frame.settings.UploadUniforms(program);
    // Declared after the program and framebuffer scopes and therefore ended first: the textures
    // are unbound, then the program is put back, then the framebuffer.
    ScopedSamplers samplers(program);
    samplers.Bind(unit::Input, frame.picture.texture);
    program.SetUniform2f("maxUV", frame.picture.maxU, frame.picture.maxV);
    program.SetTexelSize("fieldTexel", fieldTargets.Width(), fieldTargets.Height());
    // Only an off-screen draw needs its own size, for example 960 by 540 for a target of that
    // size; for a draw straight to the host this function leaves the uniform alone.
    if (target != nullptr)
        program.SetUniform2f("resolution", static_cast<float>(target->Width()),
                             static_cast<float>(target->Height()));
    samplers.Bind(unit::MaskField, fieldTargets.maskField.Newest().ColourTexture());
    // The one Advance of the frame. It must stay after the pre and state stages, which peek at the
    // same phase.
    program.SetUniform1f("beatClock", barCounter.Advance(effect.barPhase));
    if (config.motionFieldEnabled)
        samplers.Bind(unit::MotionField, fieldTargets.motionField.Newest().ColourTexture());
    // Bound without a condition because the physics targets are always made, while the motion and
    // inertia targets exist only when the configuration asks for them. Their tests follow the
    // configuration, not this frame's FieldUse, so a field that was not drawn may still be bound.
    samplers.Bind(unit::PhysField, fieldTargets.physics.NewestField().ColourTexture());
    if (config.genericInertia)
        samplers.Bind(unit::InertiaField, fieldTargets.inertiaField.ColourTexture());
    if (config.ownsMotionParams && revealTargets.Exists())
        samplers.Bind(unit::RevealField, revealTargets.Newest().ColourTexture());
    if (config.historyCount > 0)
        history.BindForEffect(samplers, program, effect.hostTime);
    if (config.stateEnabled)
        statePasses.BindResult(samplers, program);
    if (config.preEnabled)
        prePass.BindResult(samplers, program);

    if (config.brandEnabled)
        effect.OnBrandUniforms(program.ProgramId());
    // The hooks run with the program, its uniforms and its textures in place, so an effect can
    // still set values of its own before the draw.
    effect.OnBeforeEffectDraw();
    effect.Quad().Draw();
    effect.OnAfterEffectDraw();
    if (config.brandEnabled)
        effect.OnAfterBrand();
}

// The effect pass has left the viewport at the reduced size, so the host's must return first or
// the picture would fill only part of the output. Render calls this only after EnsureBlit has
// succeeded.
void FramePipeline::BlitToHost(const Frame& frame, const ffglex::OffscreenTarget& reduced) {
    RestoreHostViewport(frame);
    ffglex::ScopedProgramUse programUse(passPrograms.blit.ProgramId());
    ScopedSamplers samplers(passPrograms.blit);
    samplers.Bind({"src", 0}, reduced.ColourTexture());
    effect.Quad().Draw();
}

// FieldsRead has switched on the physics, the wide mask and, where configured, the motion field
// for this frame, so the fields handed over are fresh. Step is now this frame's own, since the
// fields stage has advanced the clock.
void FramePipeline::RunDebris(const Frame& frame, const DebrisMaterial& material) {
    Debris::Frame debrisFrame{frame.passes, fieldTargets, material};
    debrisFrame.useMotion = config.motionFieldEnabled;
    debrisFrame.amount = frame.settings.debris;
    debrisFrame.collide = frame.settings.collide;
    debrisFrame.ground = frame.settings.ground;
    debrisFrame.inertia = frame.settings.inertia;
    debrisFrame.step = physicsClock.Step();
    debrisFrame.hostViewport = frame.hostViewport;
    debris.Run(debrisFrame);
}

void FramePipeline::RestoreHostViewport(const Frame& frame) const {
    glViewport(frame.hostViewport[0], frame.hostViewport[1], frame.hostViewport[2],
               frame.hostViewport[3]);
}

} // namespace fx
