#include "VIZU_Rodo.h"

#include "FrameworkParams.h"
#include "ParamBool.h"
#include "ParamRange.h"
#include "VuraShaders.h"

#include <string>

namespace {

std::string VuraShaderBody() {
    std::string body(vura::shaders::vaza_helpers);
    body += vura::shaders::vura_main;
    return body;
}

} // namespace

VIZU_Rodo::VIZU_Rodo() {
    using ffglqs::ParamBool;
    using ffglqs::ParamRange;
    AddParam(ParamRange::Make("Lines", 140.0f, {30.0f, 400.0f}));
    AddParam(ParamRange::Make("Angle", 20.0f, {0.0f, 180.0f}));
    AddParam(ParamRange::Make("Contrast", 0.5f, {0.0f, 1.0f}));
    AddParam(ParamRange::Make("Grain", 0.3f, {0.0f, 1.0f}));
    AddParam(ParamBool::Make("Invert", false));
    AddParam(ParamRange::Make("Volume_3D", 0.0f, {0.0f, 1.0f}));
    AddParam(ParamRange::Make("Mix", 1.0f, {0.0f, 1.0f}));
    // The engraving covers the whole picture, so the whole frame counts as the body.
    // Studio relighting on, and "Auto" debris made of leaf paper.
    SetupEffect(VuraShaderBody(), fx::Relighting::Studio3D, fx::MaterialRow::LeafPaper,
                fx::ScopePreset::FullFrameAlpha);
}
