/*
 * Effect plugin that puts two parameters in front of a fixed fragment body.
 */
#include "PluginIdentity.h"
#include "ToolkitTestGlsl.h"
#include "ToolkitTestPlugins.h"
#include "ffglqs.h"

namespace toolkittest {
namespace {

class ScaleEffect : public ffglqs::Effect {
public:
    ScaleEffect() : Effect(false) {
        // The order of the AddParam calls sets the indices and must match ScaleParameter. The
        // defaults leave the picture unchanged.
        AddParam(ffglqs::ParamRange::Make("gain", 1.0f, {0.0f, 2.0f}));
        AddParam(ffglqs::ParamBool::Make("invert", false));
        SetFragmentBody(std::string(glsl::scale_effect));
    }
};

const PluginRegistration registration{PluginDescriptor{"TKSC", "Toolkit Scale", "", "", 1, 0},
                                      &CreateEffectInstance<ScaleEffect>};

} // namespace
} // namespace toolkittest
