// Where the OUTPUT argument sends the frames: one PNG, numbered PNGs, a folder or a video.
#pragma once

#include "SequencePattern.h"
#include "VideoContainers.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ffglrender {

struct OutputTarget {
    enum class Kind { Picture, NumberedPictures, Folder, Video };

    Kind kind = Kind::Picture;
    // The picture or video file, the folder of the numbered pictures, or the output folder.
    std::filesystem::path path;
    // NumberedPictures only: the file names inside path.
    std::optional<SequencePattern> pattern;
    // Video only.
    const VideoContainer* container = nullptr;
};

// singleFrame: exactly one frame will be rendered, so "out.png" stays one file; otherwise it
// becomes out_0001.png, out_0002.png ... Throws ToolError (bad file) for an output type the tool
// cannot write, a folder that does not exist (an output folder's parent must), or a video while
// ffmpeg is missing; ToolError (bad command line) for a malformed pattern.
OutputTarget ChooseOutput(const std::string& argument, bool singleFrame);

} // namespace ffglrender
