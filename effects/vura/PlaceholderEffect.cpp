// Stands in for the Vura effect until it exists: the plugin's identity with no parameters.
#include "PluginIdentity.h"
#include "PluginInstance.h"

namespace {

class PlaceholderEffect : public CFFGLPlugin {
public:
    PlaceholderEffect() : CFFGLPlugin(false) {
        minInputs = 1;
        maxInputs = 1;
    }
};

const PluginRegistration registration{
    PluginDescriptor{"KV30", "Korvoi Vura", "", "", 1, 0},
    &CreateEffectInstance<PlaceholderEffect>};

} // namespace
