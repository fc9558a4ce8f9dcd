// The render's progress on the terminal: frames done, frame rate and the time left.
#pragma once

#include "ProgressLine.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace ffglrender {

class RenderProgress {
public:
    // Shows nothing when not wanted (a quiet run) or when standard error is not a terminal.
    explicit RenderProgress(bool wanted);

    // total is empty when the number of frames is not known beforehand.
    void Update(uint64_t framesDone, std::optional<uint64_t> total);
    // Clears the line.
    void Finish() { line.Clear(); }
    // "ffglrender: warning: " and the message on a line of its own; the progress line comes back
    // with the next update.
    void Warn(const std::string& message);

private:
    using Clock = std::chrono::steady_clock;

    toolsupport::ProgressLine line;
    Clock::time_point start = Clock::now();
};

} // namespace ffglrender
