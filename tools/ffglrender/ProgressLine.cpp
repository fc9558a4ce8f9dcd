/*
 * Keeps one status line on a terminal up to date. Update limits how often it writes and works out
 * rate and remaining time from the average since construction; Finish erases the line.
 */
#include "ProgressLine.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace ffglrender {
namespace {

std::string Duration(double seconds) {
    // Rounded before it is split, so 59.6 seconds reads 1:00 and not 0:60. 3725 seconds gives
    // 1:02:05.
    const auto whole = static_cast<long long>(seconds + 0.5);
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                      whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

} // namespace

ProgressLine::ProgressLine(bool wanted) : shown(wanted && isatty(STDERR_FILENO) == 1) {}

void ProgressLine::Update(uint64_t framesDone, std::optional<uint64_t> total) {
    if (!shown)
        return;
    const Clock::time_point now = Clock::now();
    // A few updates a second are plenty, and the last frame always shows.
    const bool last = total && framesDone >= *total;
    if (!last && now - lastWrite < std::chrono::milliseconds(250))
        return;
    lastWrite = now;
    const double elapsed = std::chrono::duration<double>(now - start).count();
    const double rate = elapsed > 0.0 ? static_cast<double>(framesDone) / elapsed : 0.0;
    std::string line = "frame " + std::to_string(framesDone);
    if (total)
        line += "/" + std::to_string(*total);
    char speed[32];
    std::snprintf(speed, sizeof speed, "  %.2f fps", rate);
    line += speed;
    // With 30 of 120 frames done in 10 seconds the rate is 3, and the 90 left take 30 seconds:
    // "0:30 left".
    if (total && rate > 0.0 && *total > framesDone)
        line += "  " + Duration(static_cast<double>(*total - framesDone) / rate) + " left";
    // Back to the line's start, write, and erase what a longer earlier line left.
    std::fprintf(stderr, "\r%s\033[K", line.c_str());
    std::fflush(stderr);
    written = true;
}

void ProgressLine::Finish() {
    if (written) {
        std::fprintf(stderr, "\r\033[K");
        std::fflush(stderr);
        // Makes a repeated call, such as the destructor's after an explicit Finish, do nothing.
        written = false;
    }
}

} // namespace ffglrender
