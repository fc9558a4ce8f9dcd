/*
 * Splits a numbered file name into prefix, number width and suffix, and converts both ways between
 * numbers and names. Parse accepts one number placeholder and keeps other percent signs as text;
 * Numbered builds a pattern directly. Match checks its result by running Format again, so the two
 * agree on padding.
 */
#include "SequencePattern.h"

#include "NumberText.h"
#include "ToolError.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace toolsupport {
namespace {

constexpr int widestNumber = 18;

[[noreturn]] void Fail(std::string_view fileName, const std::string& reason) {
    throw ToolError(ExitCode::BadCommandLine,
                    "file name pattern \"" + std::string(fileName) + "\": " + reason);
}

} // namespace

std::optional<SequencePattern> SequencePattern::Parse(std::string_view fileName) {
    std::string prefix;
    std::string suffix;
    // Literal characters go to the prefix until the placeholder is found, then to the suffix.
    std::string* text = &prefix;
    std::optional<int> width;
    for (size_t i = 0; i < fileName.size(); ++i) {
        if (fileName[i] != '%') {
            text->push_back(fileName[i]);
            continue;
        }
        if (i + 1 < fileName.size() && fileName[i + 1] == '%') {
            text->push_back('%');
            ++i;
            continue;
        }
        // "%d" or "%0Nd"; any other use of '%' is taken literally.
        size_t end = i + 1;
        // Zero stands for a plain "%d", and -1 marks a zero with no usable width after it. So
        // "%04d" gives 4, while "%0d" stays literal text.
        int digits = 0;
        if (end < fileName.size() && fileName[end] == '0') {
            ++end;
            const size_t start = end;
            while (end < fileName.size() && std::isdigit(static_cast<unsigned char>(fileName[end])))
                ++end;
            if (end == start ||
                std::from_chars(fileName.data() + start, fileName.data() + end, digits).ec !=
                    std::errc())
                digits = -1;
        }
        if (digits < 0 || end >= fileName.size() || fileName[end] != 'd') {
            // Only the percent sign is consumed here; the characters after it go through the loop
            // as usual.
            text->push_back('%');
            continue;
        }
        if (width)
            Fail(fileName, "more than one frame number");
        if (digits > widestNumber)
            Fail(fileName, "a frame number wider than " + std::to_string(widestNumber));
        width = digits;
        text = &suffix;
        // This lands on the 'd', and the loop's own increment steps past it.
        i = end;
    }
    if (!width)
        return std::nullopt;
    return SequencePattern(std::move(prefix), *width, std::move(suffix));
}

SequencePattern SequencePattern::Numbered(std::string_view stem, std::string_view extension) {
    return SequencePattern(std::string(stem) + "_", 4, std::string(extension));
}

std::string SequencePattern::Format(uint64_t number) const {
    char digits[32];
    // The width is a minimum: with 4, number 7 becomes 0007 and 12345 keeps its five digits. With
    // 0 nothing is padded.
    std::snprintf(digits, sizeof digits, "%0*llu", width, static_cast<unsigned long long>(number));
    return prefix + digits + suffix;
}

std::optional<uint64_t> SequencePattern::Match(std::string_view fileName) const {
    // The "<=" demands at least one character between prefix and suffix, and keeps the two from
    // overlapping in a short name.
    if (fileName.size() <= prefix.size() + suffix.size() ||
        fileName.substr(0, prefix.size()) != prefix ||
        fileName.substr(fileName.size() - suffix.size()) != suffix)
        return std::nullopt;
    const std::string_view digits =
        fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    if (digits.size() > widestNumber + 1)
        return std::nullopt;
    const std::optional<uint64_t> number = ParseExact<uint64_t>(digits);
    // in_01.png is not what %d makes of 1, nor in_1.png what %04d makes.
    if (!number || Format(*number) != fileName)
        return std::nullopt;
    return number;
}

} // namespace toolsupport
