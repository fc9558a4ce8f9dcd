// The video file types the tool hands to ffmpeg, known by their extensions.
#pragma once

#include <filesystem>
#include <string>

namespace ffglrender {

struct VideoContainer {
    const char* extension; // lower case, with the dot
    // ffmpeg can put an audio stream into it.
    bool carriesAudio;
    // The pixel format to ask ffmpeg for, or null for its own choice. H.264 containers get
    // yuv420p, the one every player takes, which needs even sides; y4m takes no RGB at all.
    const char* pixelFormat;
    bool pixelFormatNeedsEvenSides;
};

// Null when the path's extension (in any letter case) names no video type.
const VideoContainer* FindVideoContainer(const std::filesystem::path& path);

// ".mp4 .m4v ...", for messages.
std::string VideoExtensionList();

} // namespace ffglrender
