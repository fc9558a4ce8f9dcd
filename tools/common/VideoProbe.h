// What ffprobe says about a video file before it is decoded.
#pragma once

#include "FrameRate.h"
#include "ImageFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace toolsupport {

struct VideoFacts {
    // Empty when the file states no usable rate.
    std::optional<FrameRate> frameRate;
    // From the stream's frame count, or else its duration; empty when neither is known.
    std::optional<uint64_t> frameCount;
    // The count is the stream's own, not worked out from its duration.
    bool frameCountStated = false;
    // The stream's duration, or else the file's.
    std::optional<double> durationSeconds;
    bool hasAudio = false;
    // The first frame's size and the width of a pixel over its height (16/15 for PAL
    // widescreen), as the stream states them.
    uint32_t width = 0;
    uint32_t height = 0;
    double pixelAspect = 1.0;
    // Every size its key frames have, once each, in the order met: more than one for a stream
    // whose size changes part way (clips of different sizes joined).
    std::vector<headless::ImageSize> keyFrameSizes;
    // The ffmpeg decoder to use in place of its default, which would lose part of the stream:
    // libvpx for VP9 with alpha, whose alpha ffmpeg's own decoder drops. Empty: the default.
    std::string decoder;
};

// Throws ToolError (bad file) when ffprobe finds no video stream in the file.
VideoFacts ProbeVideo(const std::filesystem::path& path);

// Whether the gaps between the video's frames differ (a phone's or a screen recorder's clip), as
// its packets' times tell; demuxes the file without decoding it.
bool HasVariableFrameRate(const std::filesystem::path& path);

// The frames of the first video stream as ffprobe counts its packets, without decoding them; 0
// when it cannot read the file.
uint64_t CountVideoFrames(const std::filesystem::path& path);

// The name ffmpeg and ffprobe get for a local file: with "file:" in front, so that a name that
// looks like a protocol ("pipe:1") or an option ("-i") is still only a file name.
std::string FfmpegFileName(const std::filesystem::path& path);

} // namespace toolsupport
