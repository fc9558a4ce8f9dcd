/*
 * Hands out a list of picture files in order, reading each one only when its frame is asked for.
 */
#include "PictureSequenceSource.h"

#include "PictureSource.h"

namespace toolsupport {

std::optional<SourceFrame> PictureSequenceSource::Next() {
    if (next == files.size())
        return std::nullopt;
    const SequenceFile& file = files[next++];
    return SourceFrame{ReadPicture(file.path, warn), file.number, file.path.stem().string()};
}

} // namespace toolsupport
