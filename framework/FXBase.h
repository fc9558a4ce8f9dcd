// Base of every effect of the family. An effect adds its own parameters in its constructor and
// then calls SetupEffect, which adds the shared framework parameters, names them for the host and
// turns the effect's fragment body into the framework's program. The configuration below is fixed
// once construction ends; the frame pipeline reads it.
#pragma once

#include "Effect.h"

#include <string>
#include <string_view>

class FXBase : public ffglqs::Effect {
public:
    FXBase();
    ~FXBase() override;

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
    // defaults of Scope and Mask_Source (fx::ScopePreset); autoMaterial is the debris material
    // row (clamped to 0..9) that the Material choice "Auto" stands for.
    void SetupEffect(std::string_view fragmentSource, bool makes3D, int autoMaterialRow,
                     int scopePreset);

    int autoMaterial = 0;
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
    void AssembleShaders(std::string_view fragmentSource, bool makes3D);
};
