/*
 * Matches a path's extension against a fixed table of video types and lists those extensions for
 * messages. Lookups return pointers into that table, which stay valid for the whole run.
 */
#include "VideoContainers.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ffglrender {
namespace {

// The array size must match the rows: an entry left unfilled would have a null extension, which
// both functions below read as a string.
constexpr std::array<VideoContainer, 16> containers{{
    {".mp4", true, "yuv420p", true},
    {".m4v", true, "yuv420p", true},
    {".mov", true, "yuv420p", true},
    {".mkv", true, "yuv420p", true},
    {".webm", true, nullptr, false},
    {".avi", true, nullptr, false},
    {".gif", false, nullptr, false},
    {".mpg", true, nullptr, false},
    {".mpeg", true, nullptr, false},
    {".ts", true, nullptr, false},
    {".mts", true, nullptr, false},
    {".m2ts", true, nullptr, false},
    {".wmv", true, nullptr, false},
    {".flv", true, nullptr, false},
    {".ogv", true, nullptr, false},
    {".y4m", false, "yuv444p", false},
}};

} // namespace

const VideoContainer* FindVideoContainer(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // The unsigned char parameter matters because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const VideoContainer& container : containers)
        if (extension == container.extension)
            return &container;
    return nullptr;
}

std::string VideoExtensionList() {
    std::string list;
    for (const VideoContainer& container : containers)
        list += (list.empty() ? "" : " ") + std::string(container.extension);
    return list;
}

} // namespace ffglrender
