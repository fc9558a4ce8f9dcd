// A parameter catalogue with one parameter of each kind a user sets, written by hand so that
// the resolution tests need no plugin.
#pragma once

#include "ParameterCatalogue.h"

namespace tooltest {

enum SampleParameter : uint32_t {
    SampleLines,       // standard 30..400, default 140
    SampleRenderScale, // option "Auto", "Full", "75%", "50%" (0..3), display "Render Scale"
    SampleInvert,      // boolean
    SampleCount,       // integer 0..10
    SampleCaption,     // text "hello"
    SampleSpectrum,    // buffer
    SampleWeight,      // option "Low", "Mid", "High" with element values 10, 20, 30
    SampleVolume,      // standard 0..1, display "Volume 3D"
    SampleOffset,      // standard -1..1
    SampleScope,       // option "Full Frame", "Person"
};

inline toolsupport::ParameterCatalogue SampleCatalogue() {
    using toolsupport::ParameterInfo;
    std::vector<ParameterInfo> parameters(10);
    const auto define = [&](uint32_t index, const char* name, const char* displayName,
                            uint32_t type, float low, float high, float defaultValue) {
        ParameterInfo& parameter = parameters[index];
        parameter.index = index;
        parameter.name = name;
        parameter.displayName = displayName;
        parameter.type = type;
        parameter.low = low;
        parameter.high = high;
        parameter.defaultValue = defaultValue;
        return &parameter;
    };
    define(SampleLines, "Lines", "Lines", FF_TYPE_STANDARD, 30, 400, 140);
    define(SampleRenderScale, "Render_Scale", "Render Scale", FF_TYPE_OPTION, 0, 1, 0)->options = {
        {"Auto", 0}, {"Full", 1}, {"75%", 2}, {"50%", 3}};
    define(SampleInvert, "Invert", "Invert", FF_TYPE_BOOLEAN, 0, 1, 0);
    define(SampleCount, "Count", "Count", FF_TYPE_INTEGER, 0, 10, 7);
    define(SampleCaption, "Caption", "", FF_TYPE_TEXT, 0, 1, 0)->defaultText = "hello";
    define(SampleSpectrum, "Spectrum", "", FF_TYPE_BUFFER, 0, 1, 0);
    define(SampleWeight, "Weight", "Weight", FF_TYPE_OPTION, 0, 1, 20)->options = {
        {"Low", 10}, {"Mid", 20}, {"High", 30}};
    define(SampleVolume, "Volume_3D", "Volume 3D", FF_TYPE_STANDARD, 0, 1, 0);
    define(SampleOffset, "Offset", "Offset", FF_TYPE_STANDARD, -1, 1, 0);
    define(SampleScope, "Scope", "Scope", FF_TYPE_OPTION, 0, 1, 0)->options = {{"Full Frame", 0},
                                                                               {"Person", 1}};
    return toolsupport::ParameterCatalogue(std::move(parameters));
}

} // namespace tooltest
