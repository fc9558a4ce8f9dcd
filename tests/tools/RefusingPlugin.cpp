// An effect that loads and answers every question but refuses to be instantiated, as a plugin
// does whose GL set-up fails.
#include "PluginIdentity.h"
#include "PluginInstance.h"

namespace {

class RefusingPlugin : public CFFGLPlugin {
public:
    RefusingPlugin() : CFFGLPlugin(false) {
        minInputs = 1;
        maxInputs = 1;
    }

    FFResult InitialiseGL(const FFGLViewportStruct*) override { return FF_FAIL; }
};

const PluginRegistration registration{PluginDescriptor{"KTRF", "Refusing Test", "", "", 1, 0},
                                      &CreateEffectInstance<RefusingPlugin>};

} // namespace
