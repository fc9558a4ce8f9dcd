// Which blocks of the effect program a frame's settings leave off. The program's uniforms receive
// the same settings, so a block is pinned off only where the full program skips it too.
#pragma once

#include "assembly/EffectFeatureSet.h"
#include "assembly/EffectShaderAssembly.h"
#include "frame/FrameSettings.h"

namespace fx {

// switches: the blocks the effect's program has; a block it lacks is never pinned.
EffectFeatureSet EffectFeaturesFor(const FrameSettings& settings,
                                   const EffectShaderSwitches& switches);

} // namespace fx
