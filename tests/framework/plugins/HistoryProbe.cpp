// Effects that keep a history, built twice: two frames at half the output size 0.1 s apart, and
// three frames at full size whose interval is the parameter Delay (KORVO_HISTORY_DELAY).
#include "FXBase.h"
#include "FrameworkParams.h"
#include "FrameworkTestGlsl.h"
#include "FrameworkTestPlugins.h"
#include "ParamRange.h"
#include "PluginIdentity.h"

#include <string>

namespace frameworktest {
namespace {

class HistoryProbe : public FXBase {
public:
    HistoryProbe() {
#if KORVO_HISTORY_DELAY
        AddParam(ffglqs::ParamRange::Make("Delay", 0.1f, {0.0f, 1.0f}));
        EnableHistory(DelayHistoryProbeFrames, 1.0f, 0.5f);
#else
        EnableHistory(HistoryProbeFrames, 0.5f, 0.1f);
#endif
        SetupEffect(std::string(glsl::probe_columns) + std::string(glsl::history_probe),
                    fx::Relighting::None, fx::MaterialRow::Fragment,
                    fx::ScopePreset::FullFrameAlpha);
    }
};

#if KORVO_HISTORY_DELAY
const PluginDescriptor descriptor{"TFED", "Delay History", "", "", 1, 0};
#else
const PluginDescriptor descriptor{"TFEC", "History", "", "", 1, 0};
#endif
const PluginRegistration registration{descriptor, &CreateEffectInstance<HistoryProbe>};

} // namespace
} // namespace frameworktest
