// The input picture smoothed over time, for effects limited to a person (keyed edges flicker) and
// for the motion reveal, which compares the newest stabilised picture with the one before. It
// works on the whole input texture, so later passes keep using the input's maxUV on it.
#pragma once

#include "passes/PassDraw.h"
#include "passes/PassPrograms.h"
#include "targets/TargetPair.h"

#include <GL/glew.h>

namespace fx {

// Into the pair's next target, which becomes the newest.
void RunInputStabiliser(const PassContext& context, PassPrograms& programs, TargetPair& stabilised,
                        GLuint inputTexture, float blendFloor);

} // namespace fx
