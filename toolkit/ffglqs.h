// The shader plugin toolkit: parameter objects, the plugin kinds and their frame cycle, and the
// assembly of fragment shaders.
#pragma once

#include "Effect.h"
#include "FFTSpectrumLevels.h"
#include "FragmentAssembly.h"
#include "InputTextures.h"
#include "Mixer.h"
#include "Param.h"
#include "ParamBool.h"
#include "ParamEvent.h"
#include "ParamFFT.h"
#include "ParamOption.h"
#include "ParamRange.h"
#include "ParamText.h"
#include "Plugin.h"
#include "Source.h"
