// Reads, each frame, which blocks of the effect program the parameter values leave off. It
// compares the values exactly as the program's uniforms receive them, with the program's own
// tests, so a variant is only chosen where the full program would skip the same blocks.
#pragma once

#include "Param.h"
#include "Plugin.h"
#include "assembly/EffectFeatureSet.h"
#include "assembly/EffectShaderAssembly.h"

namespace fx {

class EffectFeatureReader {
public:
    // After the parameter list is complete; the plugin owns the parameters for its whole life.
    void Resolve(const ffglqs::Plugin& plugin, const EffectShaderSwitches& switches);
    EffectFeatureSet Read() const;

private:
    const ffglqs::Param* inertia = nullptr;
    const ffglqs::Param* studio = nullptr;
    const ffglqs::Param* motionMode = nullptr;
    const ffglqs::Param* motion = nullptr;
    const ffglqs::Param* volume = nullptr;
};

} // namespace fx
