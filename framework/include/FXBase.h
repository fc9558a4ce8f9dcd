// Base of every effect of the family. An effect adds its own parameters in its constructor and
// then calls SetupEffect, which adds the shared framework parameters, names them for the host and
// turns the effect's fragment body into the framework's program. The configuration is fixed once
// construction ends; the frame pipeline behind this class reads it.
#pragma once

#include "Effect.h"
#include "FrameworkParams.h"
#include "PrePassDefaults.h"

#include <memory>
#include <string_view>

namespace fx {
struct EffectConfig;
class FramePipeline;
} // namespace fx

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

    // What the effect switched on; final once SetupEffect has returned.
    const fx::EffectConfig& Config() const { return *config; }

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

    // The brand kit: FX_BRAND in the program, and the two brand hooks.
    void EnableBrand();
    // The motion field pass, for an effect that keeps its own Motion_Sens (for the others
    // SetupEffect switches it on).
    void EnableMotionField();
    // A memory picture of scale × the output size, updated iterations times per frame.
    void EnableState(float scale = 1.0f, int iterations = 1);
    // Keeps count past frames (at most four) of scale × the output size, one every
    // intervalSeconds.
    void EnableHistory(int count, float scale = 0.5f, float intervalSeconds = 0.1f);
    // A reduced pre-pass of scale × the render size and at most pixelBudget pixels; a positive
    // fixedWidth fixes its size instead and makes its texels 32-bit floats.
    void EnablePre(float scale = fx::DefaultPreScale,
                   double pixelBudget = fx::DefaultPrePixelBudget, int fixedWidth = 0,
                   int fixedHeight = 0);

    // The last step of an effect's constructor, after its own parameters. scopePreset picks the
    // defaults of Scope and Mask_Source; autoMaterialRow (clamped to the table) is the debris
    // material that the Material choice "Auto" stands for.
    void SetupEffect(std::string_view fragmentSource, fx::Relighting relighting,
                     fx::MaterialRow autoMaterialRow, fx::ScopePreset scopePreset);

private:
    // The pipeline calls the hooks and reads the frame's host state.
    friend class fx::FramePipeline;

    void AssembleShaders(std::string_view fragmentSource, bool makes3D);

    std::unique_ptr<fx::EffectConfig> config;
    // Made by SetupEffect; an effect that never calls it renders nothing.
    std::unique_ptr<fx::FramePipeline> pipeline;
};
