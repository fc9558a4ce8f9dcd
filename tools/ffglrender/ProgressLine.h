// A one-line progress report on standard error, rewritten in place: frames done, frame rate
// and the time left. Shown only when standard error is a terminal, so logs and pipes stay clean.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace ffglrender {

class ProgressLine {
public:
    explicit ProgressLine(bool wanted);
    // Clears the line, so that an error message starts on a clean line.
    ~ProgressLine() { Finish(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // total is empty when the number of frames is not known beforehand.
    void Update(uint64_t framesDone, std::optional<uint64_t> total);
    // Clears the line.
    void Finish();

private:
    using Clock = std::chrono::steady_clock;

    bool shown;
    bool written = false;
    Clock::time_point start = Clock::now();
    Clock::time_point lastWrite{};
};

} // namespace ffglrender
