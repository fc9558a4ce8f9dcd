// A file name with a frame number in it, written the way ffmpeg and printf write it:
// "in_%04d.png" is in_0001.png, in_0002.png ...; "%%" is a literal percent sign.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace toolsupport {

class SequencePattern {
public:
    // Empty when the name holds no "%d" or "%0Nd" (a name such as "100%.png" is then a plain
    // name). Throws ToolError (bad command line) for a name with more than one number or a
    // width above 18.
    static std::optional<SequencePattern> Parse(std::string_view fileName);
    // The numbering for frames of a picture output that was given without one: "out.png"
    // becomes out_%04d.png.
    static SequencePattern Numbered(std::string_view stem, std::string_view extension);

    std::string Format(uint64_t number) const;
    // The number of a file name this pattern makes, if it makes it.
    std::optional<uint64_t> Match(std::string_view fileName) const;

private:
    SequencePattern(std::string prefix, int width, std::string suffix)
        : prefix(std::move(prefix)), width(width), suffix(std::move(suffix)) {}

    std::string prefix;
    int width = 0;
    std::string suffix;
};

} // namespace toolsupport
