// Base of every effect of the family. An effect adds its own parameters in its constructor and
// then calls SetupEffect, which adds the shared framework parameters, names them for the host and
// turns the effect's fragment body into the framework's program. The configuration below is fixed
// once construction ends; the frame pipeline reads it.
#pragma once

#include "Debris.h"
#include "Effect.h"
#include "FieldPicture.h"
#include "FieldTargets.h"
#include "FrameClocks.h"
#include "FrameGeometry.h"
#include "FrameHistory.h"
#include "FrameSettings.h"
#include "FrameworkParams.h"
#include "PassDraw.h"
#include "PassPrograms.h"
#include "PerfMonitor.h"
#include "PrePass.h"
#include "RenderTargetPool.h"
#include "SiblingPassInputs.h"
#include "StatePasses.h"
#include "TargetPair.h"

#include <array>
#include <string>
#include <string_view>

class FXBase : public ffglqs::Effect {
public:
    FXBase();
    ~FXBase() override;

    // Compiles the framework's pass programs; render targets come with the first frame.
    FFResult OnInitialiseGL() override;
    // The frame pipeline: stabiliser, fields, the effect pass, and the way into the host's
    // framebuffer (directly, through the upscaling blit, or through the debris pass).
    FFResult RenderFrame(const ProcessOpenGLStruct& request) override;
    // Programs, targets and pooled targets; the next frame after a new InitialiseGL starts as
    // the first.
    void OnReleaseGL() override;

protected:
    // Hooks for effects, empty here. Per frame the pipeline calls OnBeforeEffectPasses, then
    // around the effect pass: OnBrandUniforms (brand only), OnBeforeEffectDraw, the draw,
    // OnAfterEffectDraw, OnAfterBrand (brand only).

    // The effect program is in use with every framework uniform set: the place for the effect's
    // own extra uniforms.
    virtual void OnBeforeEffectDraw();
    virtual void OnAfterEffectDraw();
    // After the field passes, before the history, pre, state and effect passes.
    virtual void OnBeforeEffectPasses();
    // The effect binds its brand-kit uniforms on this program.
    virtual void OnBrandUniforms(unsigned int program);
    virtual void OnAfterBrand();

    // Called by an effect's constructor before SetupEffect.

    // A memory picture of scale × the output size, updated iterations times per frame.
    void EnableState(float scale = 1.0f, int iterations = 1);
    // Keeps count past frames (at most four) of scale × the output size, one every
    // intervalSeconds.
    void EnableHistory(int count, float scale = 0.5f, float intervalSeconds = 0.1f);
    // A reduced pre-pass of scale × the render size and at most pixelBudget pixels; a positive
    // fixedWidth fixes its size instead and makes its texels 32-bit floats.
    void EnablePre(float scale = 0.5f, double pixelBudget = 1036800.0, int fixedWidth = 0,
                   int fixedHeight = 0);

    // The last step of an effect's constructor, after its own parameters. scopePreset picks the
    // defaults of Scope and Mask_Source; autoMaterial is the debris material row (clamped to the
    // table) that the Material choice "Auto" stands for.
    void SetupEffect(std::string_view fragmentSource, fx::Relighting relighting,
                     fx::MaterialRow autoMaterialRow, fx::ScopePreset scopePreset);

    fx::MaterialRow autoMaterial = fx::MaterialRow::Fragment;
    bool brandEnabled = false;
    bool motionFieldEnabled = false;
    // The framework added Motion_Mode, Motion, Motion_Sens and Motion_Decay itself.
    bool ownsMotionParams = false;
    // The wrapper moves the effect with the body; off for effects that follow the body
    // themselves.
    bool genericInertia = false;

    bool stateEnabled = false;
    float stateScale = 1.0f;
    int stateIterations = 1;

    int historyCount = 0;
    float historyScale = 0.5f;
    float historyInterval = 0.1f;

    bool preEnabled = false;
    float preScale = 0.5f;
    double prePixelBudget = 1036800.0;
    int preFixedWidth = 0;
    int preFixedHeight = 0;

    std::string preSource;
    std::string stateSource;

private:
    // What the stages of one frame share.
    struct Frame {
        fx::PassContext passes;
        fx::FrameSettings settings;
        std::array<GLint, 4> hostViewport;
        float renderScale;
        fx::Size renderSize;
        bool inertiaPrefilter;
        // Least share of the new value the stabilisers take, from the previous frame's step.
        float blendFloor;
        fx::FieldPicture picture;
    };

    void AssembleShaders(std::string_view fragmentSource, bool makes3D);

    // Stabilises the input when an effect limited to a person smooths its edges or the motion
    // reveal needs a picture history; the frame's picture becomes the stabilised one.
    void RunStabStage(Frame& frame, const FFGLTextureStruct& input);
    void RunRevealPass(Frame& frame);
    void RunFieldsStage(const Frame& frame);
    // The services an effect switched on, each doing nothing when it is off.
    void RunHistStage(const Frame& frame);
    void RunPreStage(const Frame& frame);
    void RunStateStage(const Frame& frame);
    fx::SiblingPassInputs SiblingInputs(const Frame& frame) const;
    // The effect pass, into target or, when it is null, into the host's framebuffer.
    void DrawEffectPass(const Frame& frame, const ffglex::OffscreenTarget* target);
    void BlitToHost(const Frame& frame, const ffglex::OffscreenTarget& reduced);
    void RunDebris(const Frame& frame, const fx::DebrisMaterial& material);
    void RestoreHostViewport(const Frame& frame) const;

    fx::FrameSettingsReader settingsReader;
    fx::PassPrograms passPrograms;
    fx::FieldTargets fieldTargets;
    // The stabilised input, and the reveal history at the same size.
    fx::TargetPair stabTargets;
    fx::TargetPair revealTargets;
    // The stab stage ran in the previous frame, and the reveal was asked for in it.
    bool stabActive = false;
    bool revealActive = false;
    // The effect pass at reduced size.
    fx::PooledTargetSlot scaledTarget;
    fx::Debris debris;
    fx::PhysicsClock physicsClock;
    fx::BarCounter barCounter;

    fx::FrameHistory history;
    // The effect's own parameter Delay, when it has one, sets the history's interval.
    const ffglqs::Param* delayParam = nullptr;
    fx::PrePass prePass;
    fx::StatePasses statePasses;
    fx::PerfMonitor perfMonitor;
};
