// What an effect switched on while it was constructed. FXBase fills it in the effect's
// constructor; from the end of SetupEffect on it never changes, and the frame pipeline reads it.
#pragma once

#include "FrameworkParams.h"
#include "assembly/EffectShaderAssembly.h"
#include "optional/OptionalPassRules.h"

#include <string>

namespace fx {

struct EffectConfig {
    // The debris row that the Material choice "Auto" stands for.
    MaterialRow autoMaterial = MaterialRow::Fragment;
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
    PreSizing pre;

    // The effect's own fragment text and switches, from which program variants are assembled.
    std::string effectSource;
    EffectShaderSwitches shaderSwitches;
    std::string preSource;
    std::string stateSource;
};

} // namespace fx
