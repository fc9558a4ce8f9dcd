/*
 * Searches for parameter values under which an effect's picture stops changing, by rendering and
 * comparing. A trial sets values on the instance, renders a warm-up, then compares successive
 * pictures until two are identical or the frame limit is reached. Distance supplies both that test
 * for sameness and the measure of how far a second setting moves the picture. The instance carries
 * its values from one trial to the next, so the searches reset it between trials.
 */
#include "SteadyPictures.h"

#include "NumberText.h"
#include "TestHost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace ffglcheck {
namespace {

// Frames a setting may take beyond SettleFrames before its picture stops changing.
constexpr uint32_t ExtraSettleFrames = 24;

// True as soon as two successive pictures are identical, after at most 12 + 24 = 36 frames. An
// empty picture, from a failed frame, ends the loop and answers false.
bool Settles(Instance& instance, const headless::InputTexture& input,
             const headless::HostFramebuffer& target) {
    std::vector<float> previous = RenderFrames(instance, input, target, SettleFrames);
    for (uint32_t frame = 0; frame < ExtraSettleFrames && !previous.empty(); ++frame) {
        std::vector<float> next = RenderFrames(instance, input, target, 1);
        if (!next.empty() && Distance(previous, next).Same())
            return true;
        previous = std::move(next);
    }
    return false;
}

// The strict comparison drops parameters whose range holds a single value, since moving them could
// change nothing.
bool Adjustable(const toolsupport::ParameterInfo& parameter) {
    return !IsTextParamType(parameter.type) && parameter.type != FF_TYPE_EVENT &&
           parameter.type != FF_TYPE_BUFFER && parameter.low < parameter.high;
}

// Text, event and buffer parameters are not sent, so they keep whatever value they have.
void Restore(Instance& instance, const toolsupport::ParameterCatalogue& parameters) {
    for (const toolsupport::ParameterInfo& parameter : parameters.Parameters())
        if (Adjustable(parameter))
            instance.SetValue(parameter.index, parameter.defaultValue);
}

} // namespace

std::string DescribeSettings(const Settings& settings,
                             const toolsupport::ParameterCatalogue& parameters) {
    if (settings.empty())
        return "the defaults";
    std::string text;
    // setting.index is used as a position in the catalogue's list, so it must be smaller than the
    // list's size.
    for (const Setting& setting : settings)
        text += (text.empty() ? "" : ", ") + parameters.Parameters()[setting.index].name + " = " +
                toolsupport::FormatNumber(setting.value);
    return text;
}

// Parameters not listed keep their current values. To get exactly these settings over the
// defaults, call Restore first, as FindOtherSteadySettings does.
void ApplySettings(Instance& instance, const Settings& settings) {
    for (const Setting& setting : settings)
        instance.SetValue(setting.index, setting.value);
}

std::vector<float> RenderFrames(Instance& instance, const headless::InputTexture& input,
                                const headless::HostFramebuffer& target, uint32_t frames) {
    for (uint32_t frame = 0; frame < frames; ++frame) {
        // Clearing before each frame keeps an effect that draws nothing, or just part of the
        // viewport, from passing off the previous picture as its own.
        target.Clear({});
        if (instance.Frame(&input, target) != FF_SUCCESS)
            return {};
    }
    return target.ReadViewportFloats();
}

std::optional<Settings> FindSteadySettings(Instance& instance,
                                           const toolsupport::ParameterCatalogue& parameters,
                                           const headless::InputTexture& input,
                                           const headless::HostFramebuffer& target) {
    // No Restore comes before this trial, so the instance must arrive at its defaults. The answer
    // Settings{} means the defaults are steady, unlike nullopt, which means nothing was found.
    if (Settles(instance, input, target))
        return Settings{};
    for (const toolsupport::ParameterInfo& parameter : parameters.Parameters()) {
        if (!Adjustable(parameter))
            continue;
        // With ten adjustable parameters the whole search makes up to 1 + 20 + 1 = 22 trials, or
        // 22 * 36 = 792 frames.
        for (const float end : {parameter.low, parameter.high}) {
            // Puts back the parameter moved by the trial before, so that one setting alone differs
            // from the defaults.
            Restore(instance, parameters);
            instance.SetValue(parameter.index, end);
            if (Settles(instance, input, target))
                return Settings{{parameter.index, end}};
        }
    }
    Settings allLow;
    for (const toolsupport::ParameterInfo& parameter : parameters.Parameters())
        if (Adjustable(parameter))
            allLow.push_back({parameter.index, parameter.low});
    // No Restore is needed here: allLow overwrites each parameter that the trials above could have
    // moved.
    ApplySettings(instance, allLow);
    if (Settles(instance, input, target))
        return allLow;
    return std::nullopt;
}

std::optional<Settings> FindOtherSteadySettings(Instance& instance,
                                                const toolsupport::ParameterCatalogue& parameters,
                                                const Settings& steady,
                                                const headless::InputTexture& input,
                                                const headless::HostFramebuffer& target) {
    Restore(instance, parameters);
    ApplySettings(instance, steady);
    // If this render fails, base stays empty and the test in the loop turns down every candidate.
    const std::vector<float> base = RenderFrames(instance, input, target, SettleFrames);
    for (const toolsupport::ParameterInfo& parameter : parameters.Parameters()) {
        const bool alreadySet =
            std::any_of(steady.begin(), steady.end(),
                        [&](const Setting& setting) { return setting.index == parameter.index; });
        if (!Adjustable(parameter) || alreadySet)
            continue;
        // For a range of 0 to 1 with default 0.5, this tries 1, then 0, and skips 0.5, which would
        // only repeat the base picture.
        for (const float value :
             {parameter.high, parameter.low, (parameter.low + parameter.high) / 2.0f}) {
            if (value == parameter.defaultValue)
                continue;
            Restore(instance, parameters);
            ApplySettings(instance, steady);
            instance.SetValue(parameter.index, value);
            const std::vector<float> changed = RenderFrames(instance, input, target, SettleFrames);
            // At least one channel value must move by 0.05 or more. A picture holding NaN is
            // infinitely far from base and gets past this test, but while the NaN remains Settles
            // rejects it, because such a picture does not even equal itself.
            if (changed.empty() || base.empty() || Distance(base, changed).largest < 0.05f)
                continue;
            if (!Settles(instance, input, target))
                continue;
            // The instance is left at exactly these settings, after the frames that Settles
            // rendered.
            Settings other = steady;
            other.push_back({parameter.index, value});
            return other;
        }
    }
    return std::nullopt;
}

std::string PictureDistance::Describe() const {
    char text[96];
    // Four significant digits are kept, so 0.123456 prints as 0.1235.
    std::snprintf(text, sizeof text, "largest difference %.4g, mean %.4g",
                  static_cast<double>(largest), mean);
    return text;
}

// For {0, 0.5} against {0.25, 0.5} the differences are 0.25 and 0, which gives largest 0.25 and
// mean 0.125.
PictureDistance Distance(const std::vector<float>& a, const std::vector<float>& b) {
    PictureDistance distance;
    // Two empty pictures also count as infinitely far apart, so two failed renders are not
    // mistaken for a steady picture.
    if (a.size() != b.size() || a.empty()) {
        distance.largest = std::numeric_limits<float>::infinity();
        distance.mean = std::numeric_limits<double>::infinity();
        return distance;
    }
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        // NaN against anything counts as the largest difference.
        const float difference = std::isnan(a[i]) || std::isnan(b[i])
                                     ? std::numeric_limits<float>::infinity()
                                     : std::fabs(a[i] - b[i]);
        distance.largest = std::max(distance.largest, difference);
        sum += difference;
    }
    distance.mean = sum / static_cast<double>(a.size());
    return distance;
}

} // namespace ffglcheck
