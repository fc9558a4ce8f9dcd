/*
 * Maps a file extension to the ffmpeg format name, audio support and encoder choice that go with
 * it, from one constant table that also supplies the extension list for messages.
 */
#include "VideoContainers.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace toolsupport {
namespace {

// Extensions here must be lower case, since only the looked-up text is lowered. The order is that
// of VideoExtensionList().
constexpr std::array<VideoContainer, 16> containers{{
    {".mp4", "mp4", true, VideoCodec::H264},
    {".m4v", "mp4", true, VideoCodec::H264},
    {".mov", "mov", true, VideoCodec::H264},
    {".mkv", "matroska", true, VideoCodec::H264},
    {".webm", "webm", true, VideoCodec::Vp9},
    {".avi", "avi", true, VideoCodec::Default},
    {".gif", "gif", false, VideoCodec::Default},
    {".mpg", "mpeg", true, VideoCodec::Default},
    {".mpeg", "mpeg", true, VideoCodec::Default},
    {".ts", "mpegts", true, VideoCodec::Default},
    {".mts", "mpegts", true, VideoCodec::Default},
    {".m2ts", "mpegts", true, VideoCodec::Default},
    {".wmv", "asf", true, VideoCodec::Default},
    {".flv", "flv", true, VideoCodec::Default},
    {".ogv", "ogg", true, VideoCodec::Default},
    {".y4m", "yuv4mpegpipe", false, VideoCodec::Raw},
}};

} // namespace

// The result points into the constant table, so it stays valid for the whole run and the caller
// must not free it.
const VideoContainer* VideoContainerFor(std::string_view extension) {
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const VideoContainer& container : containers)
        if (lower == container.extension)
            return &container;
    return nullptr;
}

std::string VideoExtensionList() {
    std::string list;
    // The separator goes before each entry but the first, so no space trails.
    for (const VideoContainer& container : containers)
        list += (list.empty() ? "" : " ") + std::string(container.extension);
    return list;
}

} // namespace toolsupport
