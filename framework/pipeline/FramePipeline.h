// The frame of an effect of the family, built from the effect's fixed configuration: it owns the
// pass programs, the render targets, the mask, motion and physics fields, the debris, the
// optional history, pre and state passes, the clocks and the performance log, and each frame
// takes the host's input and the parameter values.
#pragma once

#include "debris/Debris.h"
#include "fields/FieldPicture.h"
#include "frame/EffectFeatures.h"
#include "frame/FrameClocks.h"
#include "frame/FrameGeometry.h"
#include "frame/FrameSettings.h"
#include "optional/FrameHistory.h"
#include "optional/PrePass.h"
#include "optional/SiblingPassInputs.h"
#include "optional/StatePasses.h"
#include "passes/PassDraw.h"
#include "passes/PassPrograms.h"
#include "passes/ProgramVariants.h"
#include "perf/PerfMonitor.h"
#include "pipeline/EffectConfig.h"
#include "targets/FieldTargets.h"
#include "targets/RenderTargetPool.h"
#include "targets/TargetPair.h"

#include "FFGLTypes.h"

#include <array>

class FXBase;

namespace fx {

class FramePipeline {
public:
    // The effect's parameters are all added and config is final; both outlive the pipeline.
    // pluginName is the name the host shows, for the performance log.
    FramePipeline(FXBase& effect, const EffectConfig& config, const char (&pluginName)[16]);

    // Compiles the pass programs; render targets come with the first frame.
    FFResult InitialiseGL();
    // Stabiliser, fields, the effect pass, and the way into the host's framebuffer (directly,
    // through the upscaling blit, or through the debris pass).
    FFResult Render(const ProcessOpenGLStruct& request);
    // Programs, targets and pooled targets; the next frame after a new InitialiseGL starts as
    // the first.
    void ReleaseGL();

private:
    // Which fields the passes of a frame read: a field that nothing reads is not drawn.
    struct FieldUse {
        bool mask = false;
        // The mask field's wide blur, which only the effect's own passes and the debris read.
        bool maskWide = false;
        bool motion = false;
        bool physics = false;
        // The physics' displacement low-passed for the effect pass's inertia.
        bool inertia = false;
    };

    // What the stages of one frame share.
    struct Frame {
        PassContext passes;
        FrameSettings settings;
        std::array<GLint, 4> hostViewport{};
        float renderScale = 1.0f;
        Size renderSize{};
        // Least share of the new value the stabilisers take, from the previous frame's step.
        float blendFloor = 1.0f;
        FieldPicture picture{};
        FieldUse fields{};
    };

    // Stabilises the input when an effect limited to a person smooths its edges or the motion
    // reveal needs a picture history; the frame's picture becomes the stabilised one.
    void RunStabStage(Frame& frame, const FFGLTextureStruct& input);
    void RunRevealPass(Frame& frame);
    // effectProgram: what the effect pass draws with this frame.
    FieldUse FieldsRead(const FrameSettings& settings, ffglex::GpuProgram& effectProgram,
                        bool withDebris);
    void RunFieldsStage(const Frame& frame);
    // The services an effect switched on, each doing nothing when it is off.
    void RunHistStage(const Frame& frame);
    void RunPreStage(const Frame& frame);
    void RunStateStage(const Frame& frame);
    SiblingPassInputs SiblingInputs(const Frame& frame) const;
    // The effect pass with program, into target or, when it is null, into the host's
    // framebuffer. A variant gets the frame uniforms the toolkit gave the effect's own program.
    void DrawEffectPass(const Frame& frame, const ffglex::OffscreenTarget* target,
                        ffglex::GpuProgram& program, bool variant);
    void BlitToHost(const Frame& frame, const ffglex::OffscreenTarget& reduced);
    void RunDebris(const Frame& frame, const DebrisMaterial& material);
    void RestoreHostViewport(const Frame& frame) const;

    FXBase& effect;
    const EffectConfig& config;

    FrameSettingsReader settingsReader;
    PassPrograms passPrograms;
    // The effect pass without the blocks this frame's settings switch off.
    ProgramVariants<EffectFeatureSet> effectVariants;
    FieldTargets fieldTargets;
    // The stabilised input, and the reveal history at the same size.
    TargetPair stabTargets;
    TargetPair revealTargets;
    // The stab stage ran in the previous frame, and the reveal was asked for in it.
    bool stabActive = false;
    bool revealActive = false;
    // The fields drawn in the previous frame: a field drawn again after a pause starts cold.
    FieldUse fieldsDrawn;
    // The effect pass at reduced size.
    PooledTargetSlot scaledTarget;
    Debris debris;
    PhysicsClock physicsClock;
    BarCounter barCounter;

    FrameHistory history;
    PrePass prePass;
    StatePasses statePasses;
    PerfMonitor perfMonitor;
};

} // namespace fx
