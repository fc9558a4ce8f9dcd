// A toolkit effect whose frame shows the toolkit's own clock: red fract(time), green deltaTime
// (up to 1 s), so a test can read back which clock the toolkit followed.
#include "PluginIdentity.h"
#include "ffglqs.h"

namespace {

class ToolkitClockPlugin : public ffglqs::Effect {
public:
    ToolkitClockPlugin() : Effect(false) {
        SetFragmentBody("void main() { fragColor = vec4(fract(time), clamp(deltaTime, 0.0, 1.0), "
                        "0.0, 1.0); }\n");
    }
};

const PluginRegistration registration{PluginDescriptor{"KTTC", "Toolkit Clock Test", "", "", 1, 0},
                                      &CreateEffectInstance<ToolkitClockPlugin>};

} // namespace
