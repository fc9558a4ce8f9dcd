// The parameters that every effect of the family shares. They follow the effect's own parameters
// in the host's list; the frame pipeline and the shader library read them by these names.
#pragma once

#include "HostParamEntry.h"

#include <string_view>
#include <vector>

namespace fx {

namespace param {
constexpr std::string_view MotionMode = "Motion_Mode";
constexpr std::string_view Motion = "Motion";
constexpr std::string_view MotionSens = "Motion_Sens";
constexpr std::string_view MotionDecay = "Motion_Decay";
constexpr std::string_view Studio3D = "Studio_3D";
constexpr std::string_view Debris = "Debris";
constexpr std::string_view Collide = "Collide";
constexpr std::string_view Ground = "Ground";
constexpr std::string_view Material = "Material";
constexpr std::string_view EdgeSmooth = "Edge_Smooth";
constexpr std::string_view Inertia = "Inertia";
constexpr std::string_view Scope = "Scope";
constexpr std::string_view MaskSource = "Mask_Source";
constexpr std::string_view LumaKey = "Luma_Key";
constexpr std::string_view RenderScale = "Render_Scale";
// An effect's own parameters that the framework reads: the library's volume relighting, and the
// seconds between the frames the history keeps.
constexpr std::string_view Volume3D = "Volume_3D";
constexpr std::string_view Delay = "Delay";
} // namespace param

// Defaults of Scope and Mask_Source that an effect asks for; any other value counts as
// PersonAlpha.
enum class ScopePreset : int {
    PersonAlpha = 0,
    PersonLumaKey = 1,
    FullFrameAlpha = 2,
};

// The debris material rows by name, for the row an effect gives to the Material choice "Auto".
enum class MaterialRow : int {
    Fragment,
    Solid,
    LeafPaper,
    Water,
    Viscous,
    GasFire,
    Light,
    Sparks,
    SandDust,
    Digital
};

// Studio3D adds the Studio_3D parameter and compiles the studio relighting into the wrapper.
enum class Relighting : bool { None, Studio3D };

struct FrameworkParamSpec {
    std::string_view name;
    float defaultValue = 0.0f;                  // a range's value, an option's element number
    ValueSpan span;                             // ranges only
    std::vector<std::string_view> optionLabels; // options only
    bool IsOption() const { return !optionLabels.empty(); }
};

// The framework parameters to add, in host order. The four motion parameters are left out for
// an effect that keeps its own Motion_Sens; Studio_3D exists only for effects that make 3D.
std::vector<FrameworkParamSpec> FrameworkParamSpecs(bool withMotionParams, bool makes3D,
                                                    ScopePreset scopePreset);

} // namespace fx
