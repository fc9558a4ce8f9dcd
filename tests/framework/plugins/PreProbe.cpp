// Effects with a pre-pass, built twice: half the render size with at least 720 lines, and a fixed
// 64 x 1 of 32-bit floats (KORVO_PRE_FIXED).
#include "FXBase.h"
#include "FrameworkParams.h"
#include "FrameworkTestGlsl.h"
#include "FrameworkTestPlugins.h"
#include "PluginIdentity.h"

#include <string>

namespace frameworktest {
namespace {

class PreProbe : public FXBase {
public:
    PreProbe() {
#if KORVO_PRE_FIXED
        EnablePre(0.5f, 1036800.0, 64, 1);
#else
        EnablePre(0.5f, 1036800.0);
#endif
        SetupEffect(std::string(glsl::probe_columns) + std::string(glsl::pre_probe),
                    fx::Relighting::None, fx::MaterialRow::Fragment,
                    fx::ScopePreset::FullFrameAlpha);
    }
};

#if KORVO_PRE_FIXED
const PluginDescriptor descriptor{"TFPF", "Fixed Pre", "", "", 1, 0};
#else
const PluginDescriptor descriptor{"TFPR", "Pre", "", "", 1, 0};
#endif
const PluginRegistration registration{descriptor, &CreateEffectInstance<PreProbe>};

} // namespace
} // namespace frameworktest
