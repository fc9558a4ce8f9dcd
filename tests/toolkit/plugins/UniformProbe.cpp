/*
 * An effect plugin for tests that declares one parameter of each of several kinds and draws with a
 * fragment shader body shared through the test GLSL header. The static registration at the end
 * runs when the library loads and ties the descriptor to a factory for this class.
 */
#include "PluginIdentity.h"
#include "ToolkitTestGlsl.h"
#include "ToolkitTestPlugins.h"
#include "ffglqs.h"

#include <stdexcept>

namespace toolkittest {
namespace {

class UniformProbe : public ffglqs::Effect {
public:
    UniformProbe() : Effect(false) {
        AddParam(ffglqs::ParamOption::Make(
            "view", {{"uv", 0.0f}, {"clock", 1.0f}, {"tint", 2.0f}, {"host", 3.0f}}));
        AddParam(ffglqs::ParamTrigger::Make("fire"));
        AddParam(ffglqs::ParamEvent::Make("held"));
        AddColourHsba("tint");
        AddParam(ffglqs::ParamBool::Make("throwBeforeRender", false));
        SetFragmentBody(std::string(glsl::uniform_probe));
    }

    void OnBeforeRender() override {
        // The throw comes before the frame is rendered, and a host value of 0, the default, leaves
        // rendering undisturbed.
        if (Params()[ProbeThrow]->HostValue() != 0.0f)
            throw std::runtime_error("asked to throw");
    }
};

const PluginRegistration registration{PluginDescriptor{"TKPR", "Toolkit Probe", "", "", 1, 0},
                                      &CreateEffectInstance<UniformProbe>};

} // namespace
} // namespace toolkittest
