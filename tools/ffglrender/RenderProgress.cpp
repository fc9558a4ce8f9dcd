/*
 * Turns a count of finished frames into one redrawn terminal line with the average frame rate and,
 * when the total is known, an estimate of the time left. The average runs from the construction of
 * the object, so setup done after that lowers the rate and lengthens the estimate.
 */
#include "RenderProgress.h"

#include <cstdio>
#include <string>

namespace ffglrender {
namespace {

// A few updates a second are plenty.
constexpr std::chrono::milliseconds redrawInterval{250};

std::string Duration(double seconds) {
    // Rounding comes before the split into units, so 59.6 seconds reads 1:00 and not 0:60; 3725
    // seconds reads 1:02:05.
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

RenderProgress::RenderProgress(bool wanted) : line(redrawInterval, wanted) {}

void RenderProgress::Warn(const std::string& message) {
    line.Clear();
    std::fprintf(stderr, "ffglrender: warning: %s\n", message.c_str());
}

void RenderProgress::Update(uint64_t framesDone, std::optional<uint64_t> total) {
    if (!line.Shown())
        return;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const double rate = elapsed > 0.0 ? static_cast<double>(framesDone) / elapsed : 0.0;
    std::string text = "frame " + std::to_string(framesDone);
    if (total)
        text += "/" + std::to_string(*total);
    char speed[32];
    std::snprintf(speed, sizeof speed, "  %.2f fps", rate);
    text += speed;
    // The subtraction is unsigned, so an estimate is made only while frames are left; the rate
    // test keeps the division from a zero divisor.
    if (total && rate > 0.0 && *total > framesDone)
        text += "  " + Duration(static_cast<double>(*total - framesDone) / rate) + " left";
    // The last frame always shows.
    if (total && framesDone >= *total)
        line.Show(text);
    else
        line.Update(text);
}

} // namespace ffglrender
