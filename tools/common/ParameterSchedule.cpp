/*
 * Holds one track per parameter index and works out from it what each parameter is on a given
 * frame. Presets go in first, then assignments, then all keyframes in one call, since each step
 * replaces or checks what is already stored. Fixed tracks are read once for the whole render,
 * while ramps and keyframes are evaluated per frame: ramps by the frame's share of the frame
 * count, keyframes by time. Both use the same interpolation, which steps instead of blending for
 * types without a range.
 */
#include "ParameterSchedule.h"

#include "ParameterJson.h"

#include <algorithm>
#include <cmath>

namespace toolsupport {
namespace {

std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

} // namespace

// Splits at the first "..", so "1...5" gives "1" and ".5". Empty sides are returned as they are
// and left to the caller to resolve.
std::optional<std::pair<std::string, std::string>> SplitRange(const std::string& text) {
    const size_t dots = text.find("..");
    if (dots == std::string::npos)
        return std::nullopt;
    return std::make_pair(text.substr(0, dots), text.substr(dots + 2));
}

// Takes the parameter index as a position in the catalogue's list; at() throws if it lies outside.
const ParameterInfo& ParameterSchedule::Parameter(uint32_t index) const {
    return catalogue.Parameters().at(index);
}

void ParameterSchedule::Assign(const std::string& assignment) {
    const size_t equals = assignment.find('=');
    const ParameterInfo* parameter = equals == std::string::npos
                                         ? nullptr
                                         : catalogue.Find(Trimmed(assignment.substr(0, equals)));
    // Text values are never split, since ".." can be part of a text or a file path. An unknown
    // name or a missing '=' also gives no range and goes on to ResolveAssignment.
    const auto range = parameter != nullptr && !IsTextParamType(parameter->type)
                           ? SplitRange(assignment.substr(equals + 1))
                           : std::nullopt;
    if (!range) {
        const ParameterSetting setting = ResolveAssignment(catalogue, assignment);
        tracks[setting.index] = Track{Track::Kind::Fixed, false, setting, setting, {}};
        return;
    }
    if (!HasRange(parameter->type))
        throw SettingError(assignment + ": only number parameters ramp; " + parameter->name +
                           " is " + ParameterTypeName(parameter->type));
    // Both ends are resolved before the track is stored, so a bad end throws and leaves an earlier
    // setting of the parameter in place.
    const ParameterSetting from = ResolveSetting(catalogue, parameter->name, range->first);
    const ParameterSetting to = ResolveSetting(catalogue, parameter->name, range->second);
    tracks[parameter->index] = Track{Track::Kind::Ramp, false, from, to, {}};
}

// Replaces whatever track is there, so a preset applied after an assignment would win over it. The
// true flag is what lets keyframes take over the parameter later.
void ParameterSchedule::Preset(const ParameterSetting& setting) {
    tracks[setting.index] = Track{Track::Kind::Fixed, true, setting, setting, {}};
}

void ParameterSchedule::AddKeyframes(const std::vector<Keyframe>& keyframes) {
    // Points are gathered here first, and tracks change only after every keyframe has resolved, so
    // a throw leaves the schedule as it was.
    std::map<uint32_t, std::vector<Point>> points;
    for (const Keyframe& keyframe : keyframes) {
        try {
            const ParameterSetting setting =
                ResolveSetting(catalogue, keyframe.name, keyframe.value);
            // Any track not from a preset counts as a clash, including keyframes of an earlier
            // call. An assignment made after this call is not noticed here and simply replaces the
            // keyframes.
            const auto track = tracks.find(setting.index);
            if (track != tracks.end() && !track->second.fromPreset)
                throw SettingError(setting.name + " is set by --set too; give it in one place");
            points[setting.index].push_back({keyframe.seconds, setting});
        } catch (const SettingError& error) {
            // Also catches the clash thrown just above, so both kinds of error name the keyframe's
            // place.
            throw SettingError(keyframe.where + ": " + error.what());
        }
    }
    for (auto& [index, list] : points) {
        // Keyframes at the same time keep their order: the later one takes over from there.
        std::stable_sort(list.begin(), list.end(),
                         [](const Point& a, const Point& b) { return a.seconds < b.seconds; });
        // Braced initializers are evaluated left to right, so front and back are copied before the
        // list is moved away. The list is never empty, because its entry was created by adding a
        // point.
        Track track{Track::Kind::Keys, false, list.front().setting, list.back().setting,
                    std::move(list)};
        tracks[index] = std::move(track);
    }
}

std::vector<ParameterSetting> ParameterSchedule::FixedSettings() const {
    std::vector<ParameterSetting> settings;
    for (const auto& [index, track] : tracks)
        if (track.kind == Track::Kind::Fixed)
            settings.push_back(track.first);
    return settings;
}

bool ParameterSchedule::Animates() const {
    return std::any_of(tracks.begin(), tracks.end(),
                       [](const auto& entry) { return entry.second.kind != Track::Kind::Fixed; });
}

// Ramps are the only tracks for which At uses frameCount.
bool ParameterSchedule::HasRamps() const {
    return std::any_of(tracks.begin(), tracks.end(),
                       [](const auto& entry) { return entry.second.kind == Track::Kind::Ramp; });
}

ParameterSetting ParameterSchedule::Between(const ParameterSetting& a, const ParameterSetting& b,
                                            double fraction) const {
    const ParameterInfo& parameter = Parameter(a.index);
    // Types that cannot be blended hold the earlier value until the later one is fully reached.
    if (!HasRange(parameter.type))
        return fraction < 1.0 ? a : b;
    ParameterSetting setting = a;
    // From 2 to 5 at fraction 0.5 this is 3.5; an integer parameter then rounds to 4, as
    // std::round takes halves away from zero.
    double value = a.value + (static_cast<double>(b.value) - a.value) * fraction;
    if (parameter.type == FF_TYPE_INTEGER)
        value = std::round(value);
    setting.value = static_cast<float>(value);
    return setting;
}

std::vector<ParameterSetting> ParameterSchedule::At(uint64_t index, uint64_t frameCount,
                                                    double seconds) const {
    std::vector<ParameterSetting> settings;
    for (const auto& [parameterIndex, track] : tracks) {
        switch (track.kind) {
        case Track::Kind::Fixed:
            // Left out because FixedSettings gives these once for the whole render.
            break;
        case Track::Kind::Ramp: {
            // Dividing by frameCount - 1 puts the end value on the last frame: of 5 frames, index
            // 1 is at 0.25 and index 4 at 1. A single frame gets the start value and avoids
            // dividing by zero.
            const double fraction =
                frameCount > 1 ? static_cast<double>(index) / static_cast<double>(frameCount - 1)
                               : 0.0;
            settings.push_back(Between(track.first, track.last, fraction));
            break;
        }
        case Track::Kind::Keys: {
            // The last keyframe at or before the time, and the one after it.
            const auto next = std::upper_bound(
                track.points.begin(), track.points.end(), seconds,
                [](double time, const Point& point) { return time < point.seconds; });
            // Before the first keyframe its value holds, and in the branch below the last value
            // holds from the last keyframe on.
            if (next == track.points.begin()) {
                settings.push_back(next->setting);
            } else if (next == track.points.end()) {
                settings.push_back(track.points.back().setting);
            } else {
                // Of several keyframes at the same time this is the last one, because upper_bound
                // skips all that are not later than seconds.
                const Point& before = *(next - 1);
                // The divisor is above zero, as before is at or before seconds and next is later.
                // With keys 0 at 1 s and 10 at 3 s, 1.5 s gives 0.25 and so 2.5.
                const double fraction =
                    (seconds - before.seconds) / (next->seconds - before.seconds);
                settings.push_back(Between(before.setting, next->setting, fraction));
            }
            break;
        }
        }
    }
    return settings;
}

} // namespace toolsupport
