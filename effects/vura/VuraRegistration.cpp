// Makes the library the plugin "Korvoi Vura" whose instances are VIZU_Rodo effects.
#include "PluginIdentity.h"
#include "VIZU_Rodo.h"

namespace {

const PluginRegistration registration{PluginDescriptor{"KV30", "Korvoi Vura", "", "", 1, 0},
                                      &CreateEffectInstance<VIZU_Rodo>};

} // namespace
