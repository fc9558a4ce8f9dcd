// A plugin with two input pictures, textureDest and textureSrc, read at i_uv_dest and i_uv_src,
// and a float parameter mixVal.
#pragma once

#include "Plugin.h"

namespace ffglqs {

class Mixer : public Plugin {
public:
    explicit Mixer(bool topLeftOrientationSupported);

    // FF_FAIL without drawing unless the host sent both pictures.
    FFResult RenderFrame(const ProcessOpenGLStruct& request) override;
};

} // namespace ffglqs
