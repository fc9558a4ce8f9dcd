// Which frames the INPUT argument names: a picture, numbered pictures, a folder's pictures or a
// video.
#pragma once

#include "PictureSequenceSource.h"

#include <filesystem>
#include <string>
#include <vector>

namespace toolsupport {

struct InputSelection {
    enum class Kind { Picture, Sequence, Video };

    Kind kind = Kind::Picture;
    // The picture or video file, the folder, or the pattern as given.
    std::filesystem::path path;
    // Sequence only, in order.
    std::vector<SequenceFile> files;
};

// A name with "%d" or "%0Nd" is a pattern; an existing folder gives its .png, .jpg and .jpeg
// files (hidden files skipped) in natural order; a file is a picture when its content is PNG or
// JPEG and a video when its extension is a video type. Throws ToolError (bad file) for a
// missing or unreadable input, a pattern or folder without pictures, or any other file type.
InputSelection SelectInput(const std::string& argument);

// Natural order: runs of digits compare by their value, so frame2 comes before frame10.
bool NaturalLess(const std::string& left, const std::string& right);

} // namespace toolsupport
