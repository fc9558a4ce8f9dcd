// Comparing what instances render calls for pictures that do not change by themselves: many
// effects add grain or motion that follows the clock. These helpers find settings under which a
// still input gives the same picture frame after frame, and compare pictures.
#pragma once

#include "HostFramebuffer.h"
#include "InputTexture.h"
#include "ParameterCatalogue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ffglcheck {

class Instance;

struct Setting {
    uint32_t index;
    float value;
};
using Settings = std::vector<Setting>;

// "Grain = 0, Lines = 400"; "the defaults" when empty.
std::string DescribeSettings(const Settings& settings,
                             const toolsupport::ParameterCatalogue& parameters);

void ApplySettings(Instance& instance, const Settings& settings);

// Renders frames with input into target and answers the last picture (floats, as read back);
// empty when a frame failed.
std::vector<float> RenderFrames(Instance& instance, const headless::InputTexture& input,
                                const headless::HostFramebuffer& target, uint32_t frames);

// The frames a steady setting needs to settle (temporal smoothing, warm-up passes).
constexpr uint32_t SettleFrames = 12;

// Settings, starting from the defaults, under which the picture settles and then stays the same:
// the defaults, else one parameter at an end of its range, else every parameter at its low end.
// Empty when none does. instance is left at the settings found (or as it was changed).
std::optional<Settings> FindSteadySettings(Instance& instance,
                                           const toolsupport::ParameterCatalogue& parameters,
                                           const headless::InputTexture& input,
                                           const headless::HostFramebuffer& target);

// steady with one more parameter changed so that the settled picture differs from the one under
// steady alone and is itself steady; empty when no parameter changes the picture.
std::optional<Settings> FindOtherSteadySettings(Instance& instance,
                                                const toolsupport::ParameterCatalogue& parameters,
                                                const Settings& steady,
                                                const headless::InputTexture& input,
                                                const headless::HostFramebuffer& target);

// "largest difference 0.25, mean 0.0012": how far two pictures of one size are apart.
struct PictureDistance {
    float largest = 0.0f;
    double mean = 0.0;
    bool Same() const { return largest == 0.0f; }
    std::string Describe() const;
};
PictureDistance Distance(const std::vector<float>& a, const std::vector<float>& b);

} // namespace ffglcheck
