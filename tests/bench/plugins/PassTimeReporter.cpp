// An effect that writes pass-time lines the way the framework's pass timer does: switched on by
// FX_PASS_TIMES when the library is loaded, one line every 30 frames across all instances.
#include "PluginIdentity.h"
#include "ffglqs.h"

#include <cstdio>
#include <cstdlib>

namespace benchtest {
namespace {

const bool passTimesOn = std::getenv("FX_PASS_TIMES") != nullptr;
int framesTimed = 0;

class PassTimeReporter : public ffglqs::Effect {
public:
    PassTimeReporter() : Effect(false) {
        SetFragmentBody("void main() { fragColor = texture(inputTexture, i_uv); }\n");
    }

    FFResult RenderFrame(const ProcessOpenGLStruct& request) override {
        const FFResult result = Effect::RenderFrame(request);
        if (passTimesOn && ++framesTimed % 30 == 0)
            std::fprintf(stderr, "passes ms: stab 0.125 fields 0.250 hist 0.000 pre 0.000 state "
                                 "0.000 main 1.500 blit 0.000 debris 0.000\n");
        return result;
    }
};

const PluginRegistration registration{PluginDescriptor{"KBPR", "Pass Reporter", "", "", 1, 0},
                                      &CreateEffectInstance<PassTimeReporter>};

} // namespace
} // namespace benchtest
