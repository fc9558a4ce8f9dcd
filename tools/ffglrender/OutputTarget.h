// Where the OUTPUT argument sends the frames: one picture, numbered pictures, a folder, a video,
// or standard output.
#pragma once

#include "PictureEncoding.h"
#include "SequencePattern.h"
#include "VideoContainers.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ffglrender {

struct OutputTarget {
    enum class Kind { Picture, NumberedPictures, Folder, Video };

    Kind kind = Kind::Picture;
    // The picture or video file, the folder of the numbered pictures, or the output folder;
    // empty for standard output.
    std::filesystem::path path;
    // NumberedPictures only: the file names inside path.
    std::optional<toolsupport::SequencePattern> pattern;
    // Picture and NumberedPictures; a folder gets PNG pictures.
    toolsupport::PictureFormat pictureFormat = toolsupport::PictureFormat::Png;
    // Video only.
    const toolsupport::VideoContainer* container = nullptr;

    bool ToStandardOutput() const { return path.empty(); }
};

// argument "-" is standard output, a picture, or a video when format (an extension without the
// dot, as --format gives it) names a video type. singleFrame: exactly one frame will be rendered,
// so "out.png" stays one file; otherwise it becomes out_0001.png, out_0002.png ... Throws
// ToolError (bad command line) for an output type the tool cannot write or a malformed pattern,
// and ToolError (render failed) for a folder that does not exist or cannot be written (an output
// folder's parent must exist) or a video while ffmpeg is missing.
OutputTarget ChooseOutput(const std::string& argument, bool singleFrame,
                          const std::string& format = {});

} // namespace ffglrender
