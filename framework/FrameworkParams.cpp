/*
 * Builds the list of parameters the framework adds to an effect, according to what that effect
 * supports. Two helpers each fill one spec, a ranged number or a choice between labels, and the
 * list function appends them in a fixed sequence. The motion and studio entries are left out
 * altogether when they are not wanted, so the positions of later entries shift.
 */
#include "FrameworkParams.h"

#include <utility>

namespace fx {
namespace {

FrameworkParamSpec Range(std::string_view name, float defaultValue, float low, float high) {
    return FrameworkParamSpec{name, defaultValue, ValueSpan{low, high}, {}};
}

// The value is a label's index held as a float, so the order of the labels carries meaning and
// defaultIndex must lie within them.
FrameworkParamSpec Option(std::string_view name, int defaultIndex,
                          std::vector<std::string_view> labels) {
    return FrameworkParamSpec{name, static_cast<float>(defaultIndex), ValueSpan{},
                              std::move(labels)};
}

} // namespace

std::vector<FrameworkParamSpec> FrameworkParamSpecs(bool withMotionParams, bool makes3D,
                                                    ScopePreset scopePreset) {
    std::vector<FrameworkParamSpec> specs;
    if (withMotionParams) {
        specs.push_back(Option(param::MotionMode, 0, {"No Motion", "Motion"}));
        specs.push_back(Range(param::Motion, 1.0f, 0.0f, 1.0f));
        specs.push_back(Range(param::MotionSens, 0.6f, 0.0f, 1.0f));
        specs.push_back(Range(param::MotionDecay, 0.92f, 0.0f, 0.99f));
    }
    if (makes3D)
        specs.push_back(Range(param::Studio3D, 0.0f, 0.0f, 1.0f));

    specs.push_back(Range(param::Debris, 0.35f, 0.0f, 1.0f));
    specs.push_back(Range(param::Collide, 1.0f, 0.0f, 1.0f));
    specs.push_back(Range(param::Ground, 1.0f, 0.0f, 1.0f));
    specs.push_back(Option(param::Material, 0,
                           {"None", "Auto", "Fragment", "Solid", "Leaf Paper", "Water", "Viscous",
                            "Gas Fire", "Light", "Sparks", "Sand Dust", "Digital"}));
    specs.push_back(Range(param::EdgeSmooth, 0.8f, 0.0f, 1.0f));
    specs.push_back(Range(param::Inertia, 1.0f, 0.0f, 2.0f));
    // Labels: 0 "Full Frame", 1 "Person"; 0 alpha, 1 luma key.
    specs.push_back(Option(param::Scope, scopePreset == ScopePreset::FullFrameAlpha ? 0 : 1,
                           {"Full Frame", "Person"}));
    // PersonLumaKey starts as Person with Luma Key, FullFrameAlpha as Full Frame with alpha, and
    // any other preset as Person with alpha.
    specs.push_back(Option(param::MaskSource, scopePreset == ScopePreset::PersonLumaKey ? 1 : 0,
                           {"Alpha (KorvoAlpha)", "Luma Key"}));
    specs.push_back(Range(param::LumaKey, 0.12f, 0.0f, 1.0f));
    specs.push_back(Option(param::RenderScale, 0, {"Auto", "Full", "75%", "50%"}));
    return specs;
}

} // namespace fx
