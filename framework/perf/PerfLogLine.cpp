/*
 * Formats one window's figures as a text line in a caller's buffer, always terminated unless the
 * capacity is 0.
 */
#include "PerfLogLine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace fx {

size_t FormatPerfLogLine(char* out, size_t capacity, const std::tm& localTime,
                         const char (&pluginName)[16], const PerfFigures& figures) {
    if (capacity == 0)
        return 0;
    char stamp[32] = {};
    // A result of 0 leaves the buffer's contents unspecified, so it is emptied before being
    // printed.
    if (std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &localTime) == 0)
        stamp[0] = '\0';
    // One zeroed byte more than the field, so that a name filling all 16 bytes still ends.
    char name[sizeof pluginName + 1] = {};
    for (size_t i = 0; i < sizeof pluginName && pluginName[i] != '\0'; ++i)
        name[i] = pluginName[i];
    const int written = std::snprintf(
        out, capacity,
        "%s  %-16s  %5dx%-5d scale %3.0f%%  %5.1f fps  gpu %6.2f ms (max %6.2f)  cpu %5.2f ms "
        "(max %5.2f)\n",
        stamp, name, figures.width, figures.height, static_cast<double>(figures.scale) * 100.0,
        figures.framesPerSecond, figures.gpuAverageMs, figures.gpuMaxMs, figures.cpuAverageMs,
        figures.cpuMaxMs);
    if (written < 0) {
        out[0] = '\0';
        return 0;
    }
    // snprintf answers the uncut length: 300 for a buffer of 256 becomes 255, the characters
    // really stored.
    return std::min(static_cast<size_t>(written), capacity - 1);
}

} // namespace fx
