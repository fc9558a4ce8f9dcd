// Makes the library the plugin "Korvoi Vura" whose instances are VIZU_Rodo effects.
#include "PluginIdentity.h"
#include "VIZU_Rodo.h"

namespace {

const PluginRegistration registration{
    PluginDescriptor{"KV30", "Korvoi Vura", "", "", KORVO_VERSION_MAJOR, KORVO_VERSION_MINOR},
    &CreateEffectInstance<VIZU_Rodo>};

} // namespace
