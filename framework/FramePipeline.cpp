// FXBase's frame: the stages stab, fields, hist, pre, state, main, then blit or debris, in that
// order. Every pass binds its target through a framebuffer scope that brings back the host's
// bindings, and every texture unit a pass binds is unbound after it; the host's viewport is
// restored after each stage that changed it. Blending, depth, stencil, scissor and colour masks are
// never touched.
#include "FXBase.h"

#include "InputStabiliser.h"
#include "InputTextures.h"
#include "MaskFieldPasses.h"
#include "MotionPasses.h"
#include "OptionalPassRules.h"
#include "PassTimer.h"
#include "PhysicsPasses.h"
#include "ScopedBindings.h"
#include "ScopedSamplers.h"

#include <algorithm>
#include <optional>

namespace {

// Picks one side of the stabiliser's targets. At full scale it is the input's hardware side; at
// reduced scale it is the smaller of that and the render side, so 1920 against 960 gives 960,
// while a 640 input stays 640. The clamp turns a zero side into 1 and keeps the unsigned value
// within int.
int StabiliserSide(uint32_t hardwareSide, int renderSide, bool reduced) {
    const int side = static_cast<int>(std::clamp<uint32_t>(hardwareSide, 1, 1u << 30));
    return reduced ? std::min(side, renderSide) : side;
}

} // namespace

FFResult FXBase::OnInitialiseGL() {
    // The pre and state bodies go through the toolkit's template, like the effect's own.
    const std::string stateFragment =
        stateEnabled ? ffglqs::AssembleFragmentSource(*this, stateSource) : std::string();
    const std::string preFragment =
        preEnabled ? ffglqs::AssembleFragmentSource(*this, preSource) : std::string();
    // The choice tells the builder which optional programs this effect needs; a service that is
    // off passes false or an empty source.
    fx::FrameProgramChoice choice;
    choice.motion = motionFieldEnabled;
    choice.inertia = genericInertia;
    choice.history = historyCount > 0;
    choice.siblingVertex = VertexSource();
    choice.stateFragment = stateFragment;
    choice.preFragment = preFragment;
    return passPrograms.BuildForFrames(choice) ? FF_SUCCESS : FF_FAIL;
}

void FXBase::OnReleaseGL() {
    passPrograms.Release();
    fieldTargets.Release();
    stabTargets.Release();
    revealTargets.Release();
    scaledTarget.Release();
    debris.Release();
    history.Release();
    prePass.Release();
    statePasses.Release();
    perfMonitor.ReleaseGL();
    // With the flags down, the next frame that needs the stabiliser restarts its warm-up instead
    // of blending with released pictures.
    stabActive = false;
    revealActive = false;
}

// Runs one frame in a fixed order, since later stages read what earlier ones leave: the stabiliser
// may replace frame.picture, the fields are computed from that picture, and the effect pass
// samples them all. Both failure returns come before FrameBegin, so a frame that has begun timing
// also reaches FrameEnd.
FFResult FXBase::RenderFrame(const ProcessOpenGLStruct& request) {
    const FFGLTextureStruct* input = ffglqs::InputTexture(request, 0);
    if (input == nullptr)
        return FF_FAIL;

    const int fieldHeight = fx::FieldHeight(viewport.width, viewport.height);
    switch (fieldTargets.Ensure(fx::FieldWidth, fieldHeight, motionFieldEnabled, genericInertia)) {
    case fx::FieldTargets::Outcome::Failed:
        return FF_FAIL;
    case fx::FieldTargets::Outcome::Remade:
        // New field targets no longer hold the earlier simulation, so the clock starts over with
        // them.
        physicsClock.Restart();
        break;
    case fx::FieldTargets::Outcome::Kept:
        break;
    }

    // The host's viewport and framebuffers, read once: no pass asks GL for state again.
    Frame frame{fx::PassContext{Quad(), ffglex::FramebufferBindings::Current()},
                settingsReader.Read(),
                {},
                1.0f,
                {},
                false,
                1.0f,
                {}};
    // Fills x, y, width and height in that order; indices 2 and 3 are the size used throughout the
    // frame.
    glGetIntegerv(GL_VIEWPORT, frame.hostViewport.data());
    perfMonitor.FrameBegin();
    const int hostWidth = frame.hostViewport[2];
    const int hostHeight = frame.hostViewport[3];
    frame.renderScale = fx::RenderScale(frame.settings.renderScale, hostWidth, hostHeight);
    frame.renderSize = fx::RenderSize(hostWidth, hostHeight, frame.renderScale);
    frame.inertiaPrefilter = fx::InertiaPrefilterActive(genericInertia, frame.renderSize);
    // The clock advances later, in RunFieldsStage, so Step still gives the previous frame's value
    // here.
    frame.blendFloor = fx::StabiliserBlendFloor(frame.settings.edgeSmooth, physicsClock.Step());
    const ffglqs::UVScale maxUV = ffglqs::MaxUV(*input);
    // The raw input is the starting picture. The stab stage replaces just the texture handle; maxU
    // and maxV stay valid for the rest of the frame.
    frame.picture = fx::FieldPicture{input->Handle, maxUV.u, maxUV.v};

    fx::PassTimeBegin(fx::PassStage::Stab);
    RunStabStage(frame, *input);
    fx::PassTimeBegin(fx::PassStage::Fields);
    RunFieldsStage(frame);
    // A stage that does not run starts no timing of its own, so that it reads 0.
    RunHistStage(frame);
    RunPreStage(frame);
    RunStateStage(frame);

    fx::PassTimeBegin(fx::PassStage::Main);
    // The effect pass draws into the debris layer when debris runs (its pass also brings the
    // picture to full size), else into the reduced-size target when the scale asks for one.
    const fx::DebrisMaterial* material =
        fx::DebrisMaterialFor(frame.settings.material, autoMaterial);
    // Ensure comes last, so the layer is requested just when there is a material and an amount
    // above 0.001. If it fails, the frame goes on without debris.
    const bool withDebris = material != nullptr && frame.settings.debris > 0.001f &&
                            debris.Ensure(frame.renderSize.width, frame.renderSize.height);
    const ffglex::OffscreenTarget* reduced = nullptr;
    // A scale of 1.0 skips this and draws straight to the host. If the blit program or the pooled
    // target cannot be had, reduced stays null and the effect is drawn at the host's full size
    // instead.
    if (!withDebris && frame.renderScale < 0.999f && passPrograms.EnsureBlit() &&
        scaledTarget.Acquire(frame.renderSize.width, frame.renderSize.height))
        reduced = scaledTarget.Target();
    // The debris layer has priority over the reduced target; null means the host's framebuffer.
    DrawEffectPass(frame, withDebris ? &debris.Layer() : reduced);
    if (reduced != nullptr) {
        fx::PassTimeBegin(fx::PassStage::Blit);
        BlitToHost(frame, *reduced);
    }
    // withDebris already implies a non-null material, which is what the dereference below relies
    // on.
    if (withDebris) {
        fx::PassTimeBegin(fx::PassStage::Debris);
        RunDebris(frame, *material);
    }

    fx::PassTimesFrameEnd();
    perfMonitor.FrameEnd(hostWidth, hostHeight, frame.renderScale);
    return FF_SUCCESS;
}

void FXBase::RunStabStage(Frame& frame, const FFGLTextureStruct& input) {
    const fx::FrameSettings& settings = frame.settings;
    // The reveal counts just when the framework owns the motion parameters, the mode is Motion and
    // the amount is above 0.001.
    const bool reveal = ownsMotionParams && settings.motionMode == fx::MotionMode::Motion &&
                        settings.motion > 0.001f;
    const bool person = settings.scope == fx::Scope::Person;
    // Edge smoothing of 0.5 at full-frame scope without a reveal ends here, and later stages read
    // the raw input. Clearing both flags makes the next active frame start with fresh histories.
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
    // The reveal can be switched on while the stabiliser is already running; then just its own
    // history is out of date.
    if (reveal && !revealActive)
        revealTargets.cursor.RestartWarmup();
    stabActive = true;
    revealActive = reveal;

    const bool reduced = frame.renderScale < 0.999f;
    const int width = StabiliserSide(input.HardwareWidth, frame.renderSize.width, reduced);
    const int height = StabiliserSide(input.HardwareHeight, frame.renderSize.height, reduced);
    // Reveal targets take their size from the stabiliser's, so a size change drops them and
    // RunRevealPass makes them again. If the new stabiliser targets cannot be created, the frame
    // keeps the raw input as its picture.
    if (!stabTargets.HasSize(width, height)) {
        revealTargets.Release();
        stabTargets.cursor.RestartWarmup();
        revealTargets.cursor.RestartWarmup();
        if (!stabTargets.Create(width, height, GL_RGBA8))
            return;
    }
    fx::RunInputStabiliser(frame.passes, passPrograms, stabTargets, input.Handle, frame.blendFloor);
    // Set after the pass has run, so that fields, history, pre, state and effect passes all sample
    // the stabilised picture.
    frame.picture.texture = stabTargets.Newest().ColourTexture();
    if (reveal)
        RunRevealPass(frame);
}

// Follows the stabiliser in the same frame because it reads stabTargets. A program or target that
// cannot be made skips the reveal without failing the frame.
void FXBase::RunRevealPass(Frame& frame) {
    if (!passPrograms.EnsureReveal())
        return;
    // Created on first use or after a resize, at the size of the stabiliser's newest picture, with
    // the warm-up restarted because there is no earlier content.
    if (!revealTargets.Exists()) {
        revealTargets.cursor.RestartWarmup();
        if (!revealTargets.Create(stabTargets.Newest().Width(), stabTargets.Newest().Height(),
                                  GL_RGBA8))
            return;
    }
    fx::RunMotionReveal(frame.passes, passPrograms, stabTargets, revealTargets,
                        fx::RevealThreshold(frame.settings.revealSens),
                        fx::TrailRetention(frame.settings.revealDecay, physicsClock.Step()));
}

// Builds the fields in order of dependence: the mask is drawn, blurred and stabilised, then motion
// is measured, and physics comes after both.
void FXBase::RunFieldsStage(const Frame& frame) {
    const fx::FrameSettings& settings = frame.settings;
    // Full-frame scope overrides whatever mask source the user picked.
    const float maskMode = settings.scope == fx::Scope::FullFrame
                               ? static_cast<float>(fx::MaskWholeFrame)
                               : settings.maskSource;
    fx::RunMaskPass(frame.passes, passPrograms, fieldTargets, frame.picture, maskMode,
                    settings.lumaKey);
    fx::RunMaskBlur(frame.passes, passPrograms, fieldTargets);
    // A floor of 1.0 makes the new mask replace the old one entirely, which turns smoothing over
    // time off.
    fx::RunMaskStabiliser(frame.passes, passPrograms, fieldTargets,
                          settings.edgeSmooth > 0.001f ? frame.blendFloor : 1.0f);
    if (motionFieldEnabled)
        fx::RunMotionField(frame.passes, passPrograms, fieldTargets, frame.picture,
                           settings.motionSens,
                           fx::TrailRetention(settings.motionDecay, physicsClock.Step()));

    // Calls to Step before this line see the previous frame's step, as the motion trail above
    // does; the debris pass reads it after the advance.
    const float step = physicsClock.Advance(hostTime);
    fx::RunPhysics(frame.passes, passPrograms, fieldTargets, step, settings.inertia);
    // The ratio is height over width, 0.5625 for 1920 by 1080. The max keeps a zero-width viewport
    // from dividing by zero.
    if (frame.inertiaPrefilter && settings.inertia > 0.0f && fieldTargets.inertiaField.IsCreated())
        fx::RunInertiaPrefilter(frame.passes, passPrograms, fieldTargets,
                                static_cast<float>(frame.hostViewport[3]) /
                                    static_cast<float>(std::max(1, frame.hostViewport[2])));

    // Restored before the hook, so an effect's own passes start from the host's viewport rather
    // than a field's size.
    RestoreHostViewport(frame);
    OnBeforeEffectPasses();
}

void FXBase::RunHistStage(const Frame& frame) {
    if (historyCount <= 0)
        return;
    fx::PassTimeBegin(fx::PassStage::Hist);
    const float interval = delayParam != nullptr
                               ? fx::HistoryInterval(delayParam->HostValue(), historyInterval)
                               : historyInterval;
    // Sized as a share of the host's viewport, not of the render size, so changing the render
    // scale does not resize the stored frames.
    history.Capture(
        frame.passes, passPrograms.copy, frame.picture,
        fx::ViewportShareSize(frame.hostViewport[2], frame.hostViewport[3], historyScale),
        historyCount, hostTime, interval);
    RestoreHostViewport(frame);
}

void FXBase::RunPreStage(const Frame& frame) {
    if (!preEnabled)
        return;
    fx::PassTimeBegin(fx::PassStage::Pre);
    const fx::Size size =
        fx::PreSize(frame.hostViewport[3], frame.renderScale, frame.renderSize,
                    fx::PreSizing{preScale, prePixelBudget, preFixedWidth, preFixedHeight});
    // A positive fixed width is passed on as a flag, apart from the size itself, which PreSize has
    // worked out from all four sizing values.
    prePass.Run(frame.passes, passPrograms.pre, SiblingInputs(frame), size, preFixedWidth > 0,
                frame.renderSize);
    RestoreHostViewport(frame);
}

void FXBase::RunStateStage(const Frame& frame) {
    if (!stateEnabled)
        return;
    fx::PassTimeBegin(fx::PassStage::State);
    const fx::Size viewportSize{frame.hostViewport[2], frame.hostViewport[3]};
    // Takes prePass as an argument, so it has to run after RunPreStage; its result is bound later
    // by DrawEffectPass.
    statePasses.Run(frame.passes, passPrograms.state, SiblingInputs(frame), prePass,
                    fx::ViewportShareSize(viewportSize.width, viewportSize.height, stateScale),
                    stateIterations, hostTime, viewportSize);
    RestoreHostViewport(frame);
}

// Gathers what the pre and state passes share with the effect pass. It must be called after
// RunFieldsStage, so that the newest fields belong to this frame. Peek reads the bar clock without
// moving it, because DrawEffectPass advances it once per frame; texture 0 stands for an absent
// motion field.
fx::SiblingPassInputs FXBase::SiblingInputs(const Frame& frame) const {
    return fx::SiblingPassInputs{
        *this,
        frame.picture,
        fieldTargets.maskField.Newest().ColourTexture(),
        motionFieldEnabled ? fieldTargets.motionField.Newest().ColourTexture() : 0u,
        fieldTargets.physics.NewestField().ColourTexture(),
        1.0f / static_cast<float>(fieldTargets.Width()),
        1.0f / static_cast<float>(fieldTargets.Height()),
        barCounter.Peek(barPhase)};
}

void FXBase::DrawEffectPass(const Frame& frame, const ffglex::OffscreenTarget* target) {
    // Stays empty when drawing to the host. Otherwise the scope lasts until the method returns,
    // and the host's bindings come back before any blit or debris pass.
    std::optional<ffglex::ScopedFramebufferUse> offscreen;
    if (target != nullptr) {
        offscreen.emplace(target->Framebuffer(), frame.passes.host);
        glViewport(0, 0, target->Width(), target->Height());
        // Shared with other instances: its content from another use means nothing here.
        const GLfloat transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // Clears with a value given directly, leaving the host's glClearColor setting as it was.
        glClearBufferfv(GL_COLOR, 0, transparent);
    }

    ffglex::GpuProgram& program = Program();
    ffglex::ScopedProgramUse programUse(program.ProgramId());
    // Declared after the program scope and therefore destroyed before it, so the samplers are
    // undone while this program is still in use.
    fx::ScopedSamplers samplers(program);
    samplers.Bind(fx::unit::Input, frame.picture.texture);
    program.SetUniform2f("maxUV", frame.picture.maxU, frame.picture.maxV);
    program.SetUniform2f("fieldTexel", 1.0f / static_cast<float>(fieldTargets.Width()),
                         1.0f / static_cast<float>(fieldTargets.Height()));
    // An offscreen pass reports its target's size, so the shader measures pixels of what it really
    // draws into. With a null target the uniform is not touched here.
    if (target != nullptr)
        program.SetUniform2f("resolution", static_cast<float>(target->Width()),
                             static_cast<float>(target->Height()));
    samplers.Bind(fx::unit::MaskField, fieldTargets.maskField.Newest().ColourTexture());
    // The one place in the frame that advances the bar counter; a second call would move the clock
    // twice.
    program.SetUniform1f("beatClock", barCounter.Advance(barPhase));
    if (motionFieldEnabled)
        samplers.Bind(fx::unit::MotionField, fieldTargets.motionField.Newest().ColourTexture());
    samplers.Bind(fx::unit::PhysField, fieldTargets.physics.NewestField().ColourTexture());
    if (genericInertia) {
        if (frame.inertiaPrefilter)
            samplers.Bind(fx::unit::InertiaField, fieldTargets.inertiaField.ColourTexture());
        // Tells the shader whether the prefiltered inertia texture is bound, since that binding
        // depends on this frame's render size.
        program.SetUniform1f("fxInertiaPre", frame.inertiaPrefilter ? 1.0f : 0.0f);
    }
    // The targets exist only once a reveal has run, so before that no reveal texture is bound.
    if (ownsMotionParams && revealTargets.Exists())
        samplers.Bind(fx::unit::RevealField, revealTargets.Newest().ColourTexture());
    if (historyCount > 0)
        history.BindForEffect(samplers, program, hostTime);
    if (stateEnabled)
        statePasses.BindResult(samplers, program);
    if (preEnabled)
        prePass.BindResult(samplers, program);

    if (brandEnabled)
        OnBrandUniforms(program.ProgramId());
    OnBeforeEffectDraw();
    Quad().Draw();
    OnAfterEffectDraw();
    if (brandEnabled)
        OnAfterBrand();
}

void FXBase::BlitToHost(const Frame& frame, const ffglex::OffscreenTarget& reduced) {
    // The effect pass left the viewport at the reduced size, and without this the quad would fill
    // just part of the host's picture.
    RestoreHostViewport(frame);
    ffglex::ScopedProgramUse programUse(passPrograms.blit.ProgramId());
    fx::ScopedSamplers samplers(passPrograms.blit);
    samplers.Bind({"src", 0}, reduced.ColourTexture());
    Quad().Draw();
}

void FXBase::RunDebris(const Frame& frame, const fx::DebrisMaterial& material) {
    // Bundles the frame's values for the debris pass, which gets the host's viewport because it
    // also brings the picture from the render size to full size.
    debris.Run(fx::Debris::Frame{frame.passes, fieldTargets, material, motionFieldEnabled,
                                 frame.settings.debris, frame.settings.collide,
                                 frame.settings.ground, frame.settings.inertia, physicsClock.Step(),
                                 frame.hostViewport});
}

// Puts back the origin as well as the size, since a host may draw into a region that does not
// start at 0, 0.
void FXBase::RestoreHostViewport(const Frame& frame) const {
    glViewport(frame.hostViewport[0], frame.hostViewport[1], frame.hostViewport[2],
               frame.hostViewport[3]);
}
