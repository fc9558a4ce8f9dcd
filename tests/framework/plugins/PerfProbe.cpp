// The input unchanged, with the performance log's clock driven by the host's time, so that tests
// step through its polls and windows frame by frame instead of waiting for them.
#include "FXBase.h"
#include "FrameworkParams.h"
#include "PluginIdentity.h"
#include "perf/PerfClock.h"

namespace frameworktest {
namespace {

// The last time any instance was given.
double hostClock = 0.0;

double HostClock() {
    return hostClock;
}

class PerfProbe : public FXBase {
public:
    PerfProbe() {
        SetupEffect("void main() { fragColor = texture(inputTexture, i_uv); }\n",
                    fx::Relighting::None, fx::MaterialRow::Fragment,
                    fx::ScopePreset::FullFrameAlpha);
    }

    FFResult SetTime(double seconds) override {
        hostClock = seconds;
        return FXBase::SetTime(seconds);
    }
};

const bool clockSet = (fx::SetMonotonicClock(&HostClock), true);

// Longer than the 16 bytes of the info block's name field.
const PluginRegistration registration{PluginDescriptor{"TFPL", "Perf Probe Sixteen", "", "", 1, 0},
                                      &CreateEffectInstance<PerfProbe>};

} // namespace
} // namespace frameworktest
