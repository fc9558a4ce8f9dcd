// A plugin with one input picture. The shader reads it as inputTexture at i_uv, which already
// covers only the used part of the host's texture.
#pragma once

#include "Plugin.h"

namespace ffglqs {

class Effect : public Plugin {
public:
    explicit Effect(bool topLeftOrientationSupported);

    // FF_FAIL without drawing when the host sent no input picture.
    FFResult RenderFrame(const ProcessOpenGLStruct& request) override;
};

} // namespace ffglqs
