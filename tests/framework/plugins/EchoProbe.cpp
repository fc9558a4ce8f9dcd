// Effects that keep a history, built twice: two frames at half the output size 0.1 s apart, and
// three frames at full size whose interval is the parameter Delay (KORVO_ECHO_DELAY).
#include "FXBase.h"
#include "FrameworkParams.h"
#include "FrameworkTestGlsl.h"
#include "FrameworkTestPlugins.h"
#include "ParamRange.h"
#include "PluginIdentity.h"

#include <string>

namespace frameworktest {
namespace {

class EchoProbe : public FXBase {
public:
    EchoProbe() {
#if KORVO_ECHO_DELAY
        AddParam(ffglqs::ParamRange::Make("Delay", 0.1f, {0.0f, 1.0f}));
        EnableHistory(DelayEchoProbeFrames, 1.0f, 0.5f);
#else
        EnableHistory(EchoProbeFrames, 0.5f, 0.1f);
#endif
        SetupEffect(std::string(glsl::probe_columns) + std::string(glsl::echo_probe), false, 0,
                    fx::ScopeFullFrameAlpha);
    }
};

#if KORVO_ECHO_DELAY
const PluginDescriptor descriptor{"TFED", "Delay Echoes", "", "", 1, 0};
#else
const PluginDescriptor descriptor{"TFEC", "Echoes", "", "", 1, 0};
#endif
const PluginRegistration registration{descriptor, &CreateEffectInstance<EchoProbe>};

} // namespace
} // namespace frameworktest
