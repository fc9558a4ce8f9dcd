/*
 * Makes a numbered frame name by formatting a sequence pattern built from the stem.
 */
#include "FrameSource.h"

#include "SequencePattern.h"

namespace toolsupport {

std::string NumberedName(const std::string& stem, uint64_t number) {
    return SequencePattern::Numbered(stem, "").Format(number);
}

} // namespace toolsupport
