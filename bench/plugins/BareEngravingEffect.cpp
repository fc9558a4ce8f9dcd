/*
 * Wraps the engraving shader directly in the toolkit's Effect class, bypassing FXBase and so its
 * field, motion and debris passes. The constructor adds the parameters and sets the fragment body,
 * and the registration constant at the end hands the class to the plugin as a factory.
 */
#include "BenchPluginGlsl.h"
#include "PluginIdentity.h"
#include "ffglqs.h"

namespace bench {
namespace {

// The Vura effect's own parameters with its defaults, less Volume_3D: no relighting here.
class BareEngravingEffect : public ffglqs::Effect {
public:
    BareEngravingEffect() : Effect(false) {
        using ffglqs::ParamBool;
        using ffglqs::ParamRange;
        AddParam(ParamRange::Make("Lines", 140.0f, {30.0f, 400.0f}));
        AddParam(ParamRange::Make("Angle", 20.0f, {0.0f, 180.0f}));
        AddParam(ParamRange::Make("Contrast", 0.5f, {0.0f, 1.0f}));
        AddParam(ParamRange::Make("Grain", 0.3f, {0.0f, 1.0f}));
        AddParam(ParamBool::Make("Invert", false));
        AddParam(ParamRange::Make("Mix", 1.0f, {0.0f, 1.0f}));
        SetFragmentBody(std::string(glsl::bare_engraving));
    }
};

const PluginRegistration registration{PluginDescriptor{"KBBE", "Bench Engraving", "", "", 1, 0},
                                      &CreateEffectInstance<BareEngravingEffect>};

} // namespace
} // namespace bench
