// What every parameter is on every frame: fixed settings (presets and --set NAME=VALUE), ramps
// (--set NAME=A..B) and keyframes (--keys).
#pragma once

#include "ParameterCatalogue.h"
#include "ParameterSetting.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace toolsupport {

// One keyframe: at seconds the parameter has the value (as "--set NAME=VALUE" takes it). where
// names its place in the file for messages ("keys.csv:4").
struct Keyframe {
    double seconds = 0.0;
    std::string name;
    std::string value;
    std::string where;
};

class ParameterSchedule {
public:
    explicit ParameterSchedule(const ParameterCatalogue& catalogue) : catalogue(catalogue) {}

    // "NAME=VALUE", or "NAME=A..B" for a number parameter; a later assignment of a parameter
    // replaces an earlier one. Throws SettingError.
    void Assign(const std::string& assignment);
    // A preset's setting: replaced by any later assignment or keyframe of that parameter.
    void Preset(const ParameterSetting& setting);
    // Number parameters move linearly from one keyframe to the next, others hold each value
    // until the next; before the first keyframe a parameter has the first value. Throws
    // SettingError naming the keyframe's place, also for a parameter that an
    // assignment sets too.
    void AddKeyframes(const std::vector<Keyframe>& keyframes);

    // Settings that hold for the whole render, to be applied once.
    std::vector<ParameterSetting> FixedSettings() const;
    // Whether anything changes from frame to frame, and whether it needs the frame count.
    bool Animates() const;
    bool HasRamps() const;
    // The changing settings of frame index (from 0) of frameCount, at seconds of host time.
    std::vector<ParameterSetting> At(uint64_t index, uint64_t frameCount, double seconds) const;

private:
    struct Point {
        double seconds;
        ParameterSetting setting;
    };
    struct Track {
        enum class Kind { Fixed, Ramp, Keys } kind = Kind::Fixed;
        bool fromPreset = false;
        // Fixed: the setting; Ramp: from and to.
        ParameterSetting first;
        ParameterSetting last;
        // Keys, in time order.
        std::vector<Point> points;
    };

    const ParameterInfo& Parameter(uint32_t index) const;
    ParameterSetting Between(const ParameterSetting& a, const ParameterSetting& b,
                             double fraction) const;

    const ParameterCatalogue& catalogue;
    std::map<uint32_t, Track> tracks;
};

// "0.5..1" as two texts; empty when the text is no range.
std::optional<std::pair<std::string, std::string>> SplitRange(const std::string& text);

} // namespace toolsupport
