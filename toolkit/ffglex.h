// GL helpers of the toolkit: programs, offscreen targets, the screen quad, scoped bindings and
// colour conversion. Everything acts on the GL context current on the calling thread.
#pragma once

#include "GpuProgram.h"
#include "HsvToRgb.h"
#include "OffscreenTarget.h"
#include "ScopedBindings.h"
#include "ScreenQuad.h"
