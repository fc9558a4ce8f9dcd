// A one-line progress display on standard error, redrawn in place, and only when standard error
// is a terminal: a log file or a test gets none of it.
#pragma once

#include <chrono>
#include <string>

namespace bench {

class ProgressLine {
public:
    ProgressLine();

    bool Shown() const { return shown; }
    // Redraws at most ten times a second.
    void Update(const std::string& text);
    // Clears the line.
    void Clear();

private:
    bool shown;
    bool drawn = false;
    std::chrono::steady_clock::time_point lastDraw{};
};

} // namespace bench
