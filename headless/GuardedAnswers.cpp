/*
 * Formats answers as hexadecimal and reads the texts they point at through ReadText, turning an
 * unreadable address into an exception.
 */
#include "GuardedAnswers.h"

#include <cstdio>

namespace headless {

std::string HexAnswer(FFAnswer answer) {
    // Room for "0x", 16 digits and the terminator, 19 characters in all.
    char text[24];
    std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(answer));
    return text;
}

std::string UnreadableAnswer(const std::string& call, FFAnswer answer) {
    return call + " answered " + HexAnswer(answer) + ", which cannot be read";
}

std::optional<std::string> AnswerText(FFAnswer answer, const std::string& call) {
    if (answer == FF_FAIL || answer == 0)
        return std::nullopt;
    std::optional<std::string> text = ReadText(answer);
    if (!text)
        throw std::runtime_error(UnreadableAnswer(call, answer));
    return text;
}

} // namespace headless
