// A one-line progress display on standard error, redrawn in place, and only when standard error
// is a terminal: a log file, a pipe or a test gets none of it.
#pragma once

#include <chrono>
#include <string>

namespace toolsupport {

class ProgressLine {
public:
    // Redraws come at most once per redrawInterval; wanted false (a quiet run) shows nothing.
    explicit ProgressLine(std::chrono::milliseconds redrawInterval, bool wanted = true);
    // Clears the line, so that an error message starts on a clean line.
    ~ProgressLine() { Clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool Shown() const { return shown; }
    // Redraws the line with text unless the last redraw is more recent than the interval.
    void Update(const std::string& text);
    // Redraws the line with text now: for a state that must not be skipped, such as the last.
    void Show(const std::string& text);
    void Clear();

private:
    using Clock = std::chrono::steady_clock;

    std::chrono::milliseconds redrawInterval;
    bool shown;
    bool drawn = false;
    Clock::time_point lastDraw{};
};

} // namespace toolsupport
