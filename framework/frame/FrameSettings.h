// The framework parameters as one frame reads them. Handles are found once, after the parameter
// list is complete; every frame then reads the values the host set before it. A value that is not
// a number reads as the fallback and a ranged value is held to its range, so a host sending
// garbage cannot put NaN into the fields. Options are read into their choices here, once per
// frame.
#pragma once

#include "HostParamEntry.h"
#include "Plugin.h"
#include "frame/FrameworkOptions.h"

#include <optional>
#include <string_view>

namespace fx {

struct FrameSettings {
    // Mask_Source as the host set it: the mask pass receives it unchanged and rounds it itself.
    float maskSource = 0.0f;
    Scope scope = Scope::Person;
    float lumaKey = 0.12f;
    RenderScaleChoice renderScale = RenderScaleChoice::Auto;
    float edgeSmooth = 0.8f;
    MotionMode motionMode = MotionMode::NoMotion;
    float motion = 1.0f;
    // The reveal and the motion field fall back differently when the effect has no such
    // parameter.
    float revealSens = 0.6f;
    float revealDecay = 0.92f;
    float motionSens = 0.5f;
    float motionDecay = 0.9f;
    float inertia = 1.0f;
    float debris = 0.0f;
    MaterialChoice material;
    float collide = 1.0f;
    // The debris simulation receives Ground unchanged and compares it itself.
    float ground = 1.0f;
};

class FrameSettingsReader {
public:
    void Resolve(const ffglqs::Plugin& plugin);
    FrameSettings Read() const;

private:
    struct Handle {
        const ffglqs::Param* param = nullptr;
        bool ranged = false;
        ValueSpan span;

        // The value held to its range; none when the parameter is missing or not a number.
        std::optional<float> Number() const;
        float Value(float fallback) const { return Number().value_or(fallback); }
        template <typename Choice> Choice Option(Choice (*read)(float), Choice fallback) const {
            const std::optional<float> number = Number();
            return number ? read(*number) : fallback;
        }
    };

    static Handle Find(const ffglqs::Plugin& plugin, std::string_view name);

    Handle maskSource, scope, lumaKey, renderScale, edgeSmooth, motionMode, motion, motionSens,
        motionDecay, inertia, debris, material, collide, ground;
};

} // namespace fx
