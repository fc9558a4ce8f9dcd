// An effect with a memory of half the output size, updated three times a frame, that reads a
// fixed 64 x 1 pre-pass.
#include "FXBase.h"
#include "FrameworkParams.h"
#include "FrameworkTestGlsl.h"
#include "FrameworkTestPlugins.h"
#include "ParamRange.h"
#include "PluginIdentity.h"

#include <string>

namespace frameworktest {
namespace {

class StateProbe : public FXBase {
public:
    StateProbe() {
        AddParam(ffglqs::ParamRange::Make("Step", 1.0f, {0.0f, 4.0f}));
        EnableState(0.5f, StateProbeIterations);
        EnablePre(0.5f, 1036800.0, 64, 1);
        SetupEffect(std::string(glsl::probe_columns) + std::string(glsl::state_probe),
                    fx::Relighting::None, fx::MaterialRow::Fragment,
                    fx::ScopePreset::FullFrameAlpha);
    }
};

const PluginRegistration registration{PluginDescriptor{"TFST", "State", "", "", 1, 0},
                                      &CreateEffectInstance<StateProbe>};

} // namespace
} // namespace frameworktest
