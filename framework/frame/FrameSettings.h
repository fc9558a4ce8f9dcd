// The parameters the framework reads, as one frame reads them: the only place where the
// framework takes a value from the host. Every behaviour of the frame, the effect program's
// variant and the uniforms of these parameters come from one snapshot, so that no pass sees a
// value another pass reads differently.
//
// One rule for each parameter, from the host entry that declares it: a ranged value is held to
// its range, and a value that is not a finite number reads as the entry's default; an option
// reads as the index of the element the host selected, whose label the host shows.
#pragma once

#include "GpuProgram.h"
#include "HostParamEntry.h"
#include "ParamOption.h"
#include "Plugin.h"
#include "frame/FrameworkOptions.h"

#include <array>
#include <bitset>
#include <cstddef>

namespace fx {

// The parameters the framework reads, by the name each has in FrameworkParams.h.
enum class Setting : size_t {
    MotionMode,
    Motion,
    MotionSens,
    MotionDecay,
    Studio3D,
    Debris,
    Collide,
    Ground,
    Material,
    EdgeSmooth,
    Inertia,
    Scope,
    MaskSource,
    LumaKey,
    RenderScale,
    Volume3D,
    Delay,
};
inline constexpr size_t SettingCount = static_cast<size_t>(Setting::Delay) + 1;

struct FrameSettings {
    MotionMode motionMode{};
    float motion = 0.0f;
    float motionSens = 0.0f;
    float motionDecay = 0.0f;
    float studio3D = 0.0f;
    float debris = 0.0f;
    float collide = 0.0f;
    float ground = 0.0f;
    MaterialChoice material;
    float edgeSmooth = 0.0f;
    float inertia = 0.0f;
    Scope scope{};
    MaskSource maskSource{};
    float lumaKey = 0.0f;
    RenderScaleChoice renderScale{};
    float volume3D = 0.0f;
    float delay = 0.0f;

    // Each setting as a number, options as their element index: what the uniform of the
    // parameter's name receives.
    std::array<float, SettingCount> values{};
    // The settings the effect has a parameter for; the others have no uniform.
    std::bitset<SettingCount> declared;

    float Value(Setting setting) const { return values[static_cast<size_t>(setting)]; }
    bool Declared(Setting setting) const { return declared[static_cast<size_t>(setting)]; }
    // Sets the uniform of every declared setting on the program in use. Run after the toolkit's
    // upload of the host's values, so that these are the values drawn with.
    void UploadUniforms(ffglex::GpuProgram& program) const;
};

class FrameSettingsReader {
public:
    // After the parameter list is complete; the plugin owns its parameters for its whole life.
    void Resolve(const ffglqs::Plugin& plugin);
    FrameSettings Read() const;

private:
    struct Source {
        const ffglqs::Param* param = nullptr;
        // The same parameter when it is an option.
        const ffglqs::ParamOption* option = nullptr;
        ValueSpan span;
        float defaultValue = 0.0f;

        float Read(float absent) const;
    };

    std::array<Source, SettingCount> sources;
};

} // namespace fx
