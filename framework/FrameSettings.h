// The framework parameters as one frame reads them. Handles are found once, after the parameter
// list is complete; every frame then reads the values the host set before it. A value that is not
// a number reads as the fallback and a ranged value is held to its range, so a host sending
// garbage cannot put NaN into the fields.
#pragma once

#include "HostParamEntry.h"
#include "Plugin.h"

#include <string_view>

namespace fx {

struct FrameSettings {
    float maskSource = 0.0f;
    float scope = 1.0f;
    float lumaKey = 0.12f;
    float renderScale = 0.0f;
    float edgeSmooth = 0.8f;
    float motionMode = 0.0f;
    float motion = 1.0f;
    // The reveal and the motion field fall back differently when the effect has no such
    // parameter.
    float revealSens = 0.6f;
    float revealDecay = 0.92f;
    float motionSens = 0.5f;
    float motionDecay = 0.9f;
    float inertia = 1.0f;
    float debris = 0.0f;
    float material = 0.0f;
    float collide = 1.0f;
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

        float Value(float fallback) const;
    };

    static Handle Find(const ffglqs::Plugin& plugin, std::string_view name);

    Handle maskSource, scope, lumaKey, renderScale, edgeSmooth, motionMode, motion, motionSens,
        motionDecay, inertia, debris, material, collide, ground;
};

} // namespace fx
