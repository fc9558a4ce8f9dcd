// A plugin whose capability fields differ from the shipped one's: top-left textures supported,
// no host time, no inputs, and a negative minimum input count that the host must see as 0.
#include "PluginIdentity.h"
#include "PluginInstance.h"

namespace {

class CapabilityPlugin : public CFFGLPlugin {
public:
    CapabilityPlugin() : CFFGLPlugin(true) {
        timeSupported = false;
        minInputs = -1;
        maxInputs = 0;
    }
};

const PluginRegistration registration{PluginDescriptor{"KTCP", "Capability Test", "", "", 1, 0},
                                      &CreateEffectInstance<CapabilityPlugin>};

} // namespace
