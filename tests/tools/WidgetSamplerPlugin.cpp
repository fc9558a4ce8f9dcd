// A toolkit effect with the parameters whose widgets a user reads differently from a plain
// slider: an RGB colour group (shown as its frame), an HSBA colour group and an integer range.
#include "PluginIdentity.h"
#include "ffglqs.h"

namespace {

class WidgetSamplerPlugin : public ffglqs::Effect {
public:
    WidgetSamplerPlugin() : Effect(false) {
        AddColourRgb("Tint");
        AddColourHsba("Glow");
        AddParam(ffglqs::ParamRange::Make("Steps", 8, {1.0f, 32.0f}));
        SetFragmentBody("void main() { fragColor = vec4(Tint, 1.0); }\n");
    }
};

const PluginRegistration registration{PluginDescriptor{"KTWS", "Widget Sampler", "", "", 1, 0},
                                      &CreateEffectInstance<WidgetSamplerPlugin>};

} // namespace
