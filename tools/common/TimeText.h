// Times as a video user types them, the way ffmpeg takes them.
#pragma once

#include <optional>
#include <string_view>

namespace toolsupport {

// "12.5" seconds, "1:30" (minutes and seconds) or "1:02:03.25" (hours, minutes, seconds); minutes
// and seconds after a colon below 60. Empty for anything else, negative times included.
std::optional<double> ParseTime(std::string_view text);

} // namespace toolsupport
