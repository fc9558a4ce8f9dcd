/*
 * Mixer plugin whose behaviour lies in its fragment body; the static registration object announces
 * its descriptor and instance factory when the library loads.
 */
#include "PluginIdentity.h"
#include "ToolkitTestGlsl.h"
#include "ffglqs.h"

namespace toolkittest {
namespace {

class BlendMixer : public ffglqs::Mixer {
public:
    BlendMixer() : Mixer(false) { SetFragmentBody(std::string(glsl::mixer_blend)); }
};

const PluginRegistration registration{PluginDescriptor{"TKBL", "Toolkit Blend", "", "", 1, 0},
                                      &CreateEffectInstance<BlendMixer>};

} // namespace
} // namespace toolkittest
