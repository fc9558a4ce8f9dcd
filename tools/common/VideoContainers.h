// The video file types the tools hand to ffmpeg, known by their extensions.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace toolsupport {

// The encoders whose quality and pixel format the tools choose; ffmpeg picks the others.
enum class VideoCodec { H264, Vp9, Raw, Default };

struct VideoContainer {
    const char* extension; // lower case, with the dot
    // ffmpeg's name for the format, for output that has no file name to tell it.
    const char* muxer;
    // ffmpeg can put an audio stream into it.
    bool carriesAudio;
    VideoCodec codec;
};

// Null when the extension (in any letter case, with the dot) names no video type.
const VideoContainer* VideoContainerFor(std::string_view extension);
inline const VideoContainer* FindVideoContainer(const std::filesystem::path& path) {
    return VideoContainerFor(path.extension().string());
}

// ".mp4 .m4v ...", for messages.
std::string VideoExtensionList();

} // namespace toolsupport
