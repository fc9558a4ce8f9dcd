/*
 * Effect plugin whose fragment body does not compile; it registers like a working one, so loading
 * succeeds and the failure comes at instantiation.
 */
#include "PluginIdentity.h"
#include "ToolkitTestGlsl.h"
#include "ffglqs.h"

namespace toolkittest {
namespace {

class BrokenEffect : public ffglqs::Effect {
public:
    BrokenEffect() : Effect(false) { SetFragmentBody(std::string(glsl::broken_body)); }
};

const PluginRegistration registration{PluginDescriptor{"TKBR", "Toolkit Broken", "", "", 1, 0},
                                      &CreateEffectInstance<BrokenEffect>};

} // namespace
} // namespace toolkittest
