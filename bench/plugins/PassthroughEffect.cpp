/*
 * Gives the toolkit's Effect class nothing but a fragment body, with no parameters, and registers
 * it through a namespace-scope constant as a loadable plugin.
 */
#include "BenchPluginGlsl.h"
#include "PluginIdentity.h"
#include "ffglqs.h"

namespace bench {
namespace {

class PassthroughEffect : public ffglqs::Effect {
public:
    PassthroughEffect() : Effect(false) { SetFragmentBody(std::string(glsl::passthrough)); }
};

const PluginRegistration registration{PluginDescriptor{"KBPT", "Bench Passthru", "", "", 1, 0},
                                      &CreateEffectInstance<PassthroughEffect>};

} // namespace
} // namespace bench
