// Frames per second as an exact fraction, as video files state it (30000/1001 for 29.97).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace toolsupport {

class FrameRate {
public:
    // "30", "29.97" or "30000/1001"; empty for zero, negative or malformed rates.
    static std::optional<FrameRate> Parse(std::string_view text);
    static FrameRate PerSecond(uint32_t frames) { return FrameRate(frames, 1); }

    // When frame number index (from 0) starts.
    double Seconds(uint64_t index) const {
        return static_cast<double>(index) * denominator / numerator;
    }
    double FramesPerSecond() const { return static_cast<double>(numerator) / denominator; }
    // "30000/1001", for ffmpeg.
    std::string Text() const;

private:
    FrameRate(uint64_t numerator, uint64_t denominator)
        : numerator(numerator), denominator(denominator) {}

    uint64_t numerator;
    uint64_t denominator;
};

} // namespace toolsupport
