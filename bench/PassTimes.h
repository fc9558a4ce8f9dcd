// The per-stage GPU times a plugin of the framework reports on standard error when FX_PASS_TIMES
// is set: "passes ms: stab 0.120 fields 0.340 ... debris 0.000", each the stage's mean over the
// last 30 frames.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace bench {

constexpr std::array<std::string_view, 8> PassStageNames = {"stab",  "fields", "hist", "pre",
                                                            "state", "main",   "blit", "debris"};

struct PassTimes {
    // In the order of PassStageNames.
    std::array<double, PassStageNames.size()> milliseconds{};
};

// Empty unless the line is a complete pass-time report (a trailing newline is allowed).
std::optional<PassTimes> ParsePassTimesLine(std::string_view line);

} // namespace bench
