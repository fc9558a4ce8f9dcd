// What the pre and state passes read besides their own targets. They are the effect program's
// siblings, compiled from the effect's own text: they get the frame uniforms as the effect
// program does, the picture and the fields on the effect pass's units, and a beat clock
// that counts no bar.
#pragma once

#include "GpuProgram.h"
#include "Plugin.h"
#include "fields/FieldPicture.h"
#include "frame/FrameSettings.h"

#include <GL/glew.h>

namespace fx {

struct SiblingPassInputs {
    const ffglqs::Plugin& plugin;
    const FrameSettings& settings;
    FieldPicture picture;
    GLuint maskField;
    // 0 when the effect has no motion field: the unit is left empty.
    GLuint motionField;
    GLuint physField;
    // The fields' size in texels.
    int fieldWidth;
    int fieldHeight;
    float beatClock;
};

// The uniforms of SiblingPassInputs on a program in use; resolution is the pass's to set after.
void SetSiblingUniforms(const SiblingPassInputs& inputs, ffglex::GpuProgram& program);

} // namespace fx
